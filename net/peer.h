// The other side of a networked match, as this side talks to it: messages sent and received
// over the link, every one received checked by the reader, the hellos exchanged first, and the
// heartbeat: while this side waits it sends a ping after every second without a message of its
// own, and a link silent for 5 s ends the match.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "net/link.h"
#include "net/message_reader.h"
#include "net/messages.h"

namespace kelvane::net {

inline constexpr double kHeartbeatSeconds = 1.0;
inline constexpr double kSilenceSeconds = 5.0;

class Peer {
 public:
  // The other side at `peer` over `link`; this side's hello is `ours`. `silence` is how long the
  // other side may say nothing (tests shorten it, and the heartbeat with it).
  Peer(std::unique_ptr<Link> link, Seat peer, const Hello& ours, double silence = kSilenceSeconds);

  // Sends this side's hello and waits (kHandshakeSeconds at most) for the other's, checked.
  const Hello& Greet();
  void Send(const Message& message);
  // The next message other than a ping, if one comes within `seconds`; a NetError when the
  // link breaks, a message is refused, or the other side has been silent too long.
  std::optional<Message> Next(double seconds);
  // Says why this side ends the match, and closes the link; never throws.
  // (`closeSeconds`: how long the other side's close is waited for; short for a side that has
  // gone already.)
  void Leave(const Bye& bye, double closeSeconds = 1.0);

  Link& TheLink() { return *link_; }
  MessageReader& Reader() { return reader_; }

 private:
  using Clock = std::chrono::steady_clock;
  void BeatIfDue();

  std::unique_ptr<Link> link_;
  Seat peer_;
  Hello ours_;
  MessageReader reader_;
  double silence_;
  double heartbeat_;  // a ping after this long without a message sent
  Clock::time_point lastSent_;
  Clock::time_point lastHeard_;
  std::uint32_t pings_ = 0;
};

}  // namespace kelvane::net
