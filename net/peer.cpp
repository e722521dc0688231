/*
 * Runs one side's conversation over a link. Greet comes first, since the reader refuses other
 * messages before the peer's hello; then Send and Next carry the match, and Leave ends it. Two
 * times are kept: lastSent_ decides when a ping is due, lastHeard_ when the other side counts as
 * silent.
 */
#include "net/peer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <variant>

#include "net/net_error.h"

namespace kelvane::net {

namespace {

double SecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

// The heartbeat is a fifth of the silence, at most a second: 5 s gives 1 s, 0.5 s gives 0.1 s, so
// several pings fit into the silence allowed.
Peer::Peer(std::unique_ptr<Link> link, Seat peer, const Hello& ours, double silence)
    : link_(std::move(link)),
      peer_(peer),
      ours_(ours),
      reader_(peer, ours),
      silence_(silence),
      heartbeat_(std::min(kHeartbeatSeconds, silence / 5)),
      lastSent_(Clock::now()),
      lastHeard_(Clock::now()) {}

const Hello& Peer::Greet() {
  Send(ours_);
  const Clock::time_point began = Clock::now();
  while (!reader_.PeerHello()) {
    const double left = kHandshakeSeconds - SecondsSince(began);
    if (left <= 0) {
      throw NetError(std::string(SeatName(peer_)) + " said no hello within 5 s");
    }
    if (const std::optional<std::string> bytes = link_->Receive(left)) {
      lastHeard_ = Clock::now();
      // The message itself is dropped: the reader keeps the hello, which ends the loop, and throws
      // on anything else.
      reader_.Read(*bytes);
    }
  }
  return *reader_.PeerHello();
}

void Peer::Send(const Message& message) {
  link_->Send(Encode(message));
  lastSent_ = Clock::now();
}

void Peer::BeatIfDue() {
  if (SecondsSince(lastSent_) >= heartbeat_) Send(Ping{++pings_});
}

std::optional<Message> Peer::Next(double seconds) {
  const Clock::time_point began = Clock::now();
  for (;;) {
    BeatIfDue();
    // What has come already is read before the silence is judged.
    const double waitLeft = seconds - SecondsSince(began);
    const double silenceLeft = silence_ - SecondsSince(lastHeard_);
    // Never longer than a heartbeat, so that the loop comes back to send a ping. A time already
    // run out gives 0, and the link is still tried once, even for Next(0).
    const double wait = std::clamp(std::min({waitLeft, silenceLeft, heartbeat_}), 0.0, heartbeat_);
    if (std::optional<std::string> bytes = link_->Receive(wait)) {
      lastHeard_ = Clock::now();
      Message message = reader_.Read(*bytes);
      if (!std::holds_alternative<Ping>(message)) return message;
      continue;
    }
    if (SecondsSince(lastHeard_) >= silence_) {
      char limit[16];
      std::snprintf(limit, sizeof limit, "%g", silence_);
      throw NetError(std::string(SeatName(peer_)) + " has been silent for " + limit + " s");
    }
    if (waitLeft <= 0) return std::nullopt;
  }
}

void Peer::Leave(const Bye& bye, double closeSeconds) {
  try {
    Send(bye);
    link_->Close(closeSeconds);
  } catch (const NetError&) {
    // The other side has gone already.
  }
}

}  // namespace kelvane::net
