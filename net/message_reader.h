// What one side takes from the other: every message read from the link is checked here before
// the game sees it, against the message's own limits (Decode) and against the match: the hello
// first and once, with the versions and the game's sources of this side; keys only the
// sender's yacht's, for passes one after another; looks only from the host, one request after
// another. On a link to a server that the two sides meet at, the server's meet (to the host)
// and met come before the hello, and nothing of the match before the met; a watcher's link
// carries only what the server relays of the two sides. Anything else ends the match with a
// NetError naming it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "net/messages.h"
#include "net/seat_keys.h"

namespace kelvane::net {

// What the link runs to: the other side itself, a server the two sides meet at, or a server
// that relays a match to a watcher.
enum class Via : unsigned char { kDirect, kServer, kWatching };

class MessageReader {
 public:
  // Reads what `peer` sends to this side, whose own hello is `ours`, over a link `via`.
  MessageReader(Seat peer, Hello ours, Via via = Via::kDirect);

  // The message in `bytes`, checked.
  Message Read(std::string_view bytes);

  // On a link to a server: the match has met (the hellos may begin).
  bool HasMet() const { return met_; }
  // The peer's hello, once read.
  const std::optional<Hello>& PeerHello() const { return peerHello_; }
  // Passes of keys may begin anew: a race has ended, and the next begins at its own clock
  // (keys for the passes after the end may still come first, one after another).
  void RaceEnded() { raceEnded_ = true; }

 private:
  void CheckHello(const Hello& hello) const;
  void CheckKeys(const Keys& keys) const;
  void CheckMeeting(const Message& message);

  Seat peer_;
  Hello ours_;
  Via via_;
  bool meet_ = false;
  bool met_ = false;
  std::optional<Hello> peerHello_;
  std::optional<std::int32_t> lastPass_;
  bool raceEnded_ = false;
  std::uint32_t lastRequest_ = 0;
};

// "0.1.0 (recording format 1, sources 3fa2c1d0)": what a side runs, as a refusal names it.
std::string RunsText(const Hello& hello);

}  // namespace kelvane::net
