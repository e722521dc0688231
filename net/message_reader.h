// What one side takes from the other: every message read from the link is checked here before
// the game sees it, against the message's own limits (Decode) and against the match: the hello
// first and once, with the versions and the game's sources of this side; keys only the
// sender's yacht's, for passes one after another; looks only from the host, one request after
// another. Anything else ends the match with a NetError naming it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "net/messages.h"
#include "net/seat_keys.h"

namespace kelvane::net {

class MessageReader {
 public:
  // Reads what `peer` sends to this side, whose own hello is `ours`.
  MessageReader(Seat peer, Hello ours);

  // The message in `bytes`, checked.
  Message Read(std::string_view bytes);

  // The peer's hello, once read.
  const std::optional<Hello>& PeerHello() const { return peerHello_; }
  // Passes of keys may begin anew: a race has ended, and the next begins at its own clock
  // (keys for the passes after the end may still come first, one after another).
  void RaceEnded() { raceEnded_ = true; }

 private:
  void CheckHello(const Hello& hello) const;
  void CheckKeys(const Keys& keys) const;

  Seat peer_;
  Hello ours_;
  std::optional<Hello> peerHello_;
  std::optional<std::int32_t> lastPass_;
  bool raceEnded_ = false;
  std::uint32_t lastRequest_ = 0;
};

// "0.1.0 (recording format 1, sources 3fa2c1d0)": what a side runs, as a refusal names it.
std::string RunsText(const Hello& hello);

}  // namespace kelvane::net
