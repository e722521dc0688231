/*
 * Holds each message that came over the link against the state of the match so far. Read decodes
 * the bytes, has CheckMeeting judge them by the kind of link, then requires the hello and checks
 * the order and sender of keys, looks and paces. The state moves on only with a message that
 * passed its checks, so messages must be read in the order they came. A refusal is a NetError.
 */
#include "net/message_reader.h"

#include <cstdio>
#include <string>
#include <utility>

#include "net/net_error.h"

namespace kelvane::net {

MessageReader::MessageReader(Seat peer, Hello ours, Via via)
    : peer_(peer), ours_(std::move(ours)), via_(via) {}

std::string RunsText(const Hello& hello) {
  // Two hex digits for each of four bytes and the ending zero: 4 * 2 + 1 = 9.
  char sources[9];
  std::snprintf(sources, sizeof sources, "%02x%02x%02x%02x", hello.sources[0], hello.sources[1],
                hello.sources[2], hello.sources[3]);
  return hello.gameVersion + " (recording format " + std::to_string(hello.recordingFormat) +
         ", sources " + sources + ")";
}

void MessageReader::CheckHello(const Hello& hello) const {
  if (hello.seat != peer_) {
    throw NetError("a hello from " + std::string(SeatName(hello.seat)) + ", where " +
                   std::string(SeatName(peer_)) + " was awaited");
  }
  if (hello.gameVersion != ours_.gameVersion || hello.recordingFormat != ours_.recordingFormat ||
      hello.sources != ours_.sources) {
    throw NetError(std::string(SeatName(peer_)) + " runs " + RunsText(hello) + ", this game " +
                   RunsText(ours_));
  }
}

// Leaves the state alone; Read records the pass afterwards. The first batch may name whatever pass
// Decode lets through, as there is none before it to follow.
void MessageReader::CheckKeys(const Keys& keys) const {
  // After a race the late keys of its last passes may still come, one after another, until the
  // next race's begin at its own clock.
  if (lastPass_ && keys.pass != *lastPass_ + 1 && !raceEnded_) {
    throw NetError("keys for pass " + std::to_string(keys.pass) + " after pass " +
                   std::to_string(*lastPass_));
  }
  for (char c : keys.keys) {
    if (!IsSeatKey(peer_, std::string_view(&c, 1))) {
      throw NetError("keys for pass " + std::to_string(keys.pass) +
                     " with a key of no key map of " + std::string(SeatName(peer_)) +
                     "'s yacht (code " + std::to_string(static_cast<unsigned char>(c)) + ")");
    }
  }
}

void MessageReader::CheckMeeting(const Message& message) {
  const std::string kind(KindName(message));
  if (std::holds_alternative<Watched>(message)) {
    if (via_ != Via::kWatching) throw NetError("a watched message, which only a watcher takes");
    return;
  }
  if (via_ == Via::kWatching) throw NetError("a " + kind + " message to a watcher");
  const bool meeting =
      std::holds_alternative<Meet>(message) || std::holds_alternative<net::Met>(message);
  if (meeting && via_ != Via::kServer) {
    throw NetError("a " + kind + " message, which only a server sends");
  }
  // On a server link the met closes the meeting: a further meet or met is refused, before the
  // hello as well as after.
  if (meeting && (met_ || peerHello_)) throw NetError("a " + kind + " message after the met");
  if (std::holds_alternative<Meet>(message)) {
    if (ours_.seat != Seat::kHost) throw NetError("a meet to the guest, which only the host gets");
    if (meet_) throw NetError("a second meet");
    meet_ = true;
  } else if (meeting) {
    // The host's order is meet, then met; the guest gets no meet, so its met may come first.
    if (ours_.seat == Seat::kHost && !meet_) throw NetError("a met before the match's code");
    met_ = true;
  } else if (via_ == Via::kServer && !met_) {
    throw NetError("a " + kind + " message before the server said the match was met");
  }
}

Message MessageReader::Read(std::string_view bytes) {
  Message message = Decode(bytes);
  const std::string kind(KindName(message));
  CheckMeeting(message);
  // These return before the hello is demanded: a watcher's reader gets no hello of its own, only
  // relayed bytes, and a meet or met comes ahead of the hellos.
  if (via_ == Via::kWatching || std::holds_alternative<Meet>(message) ||
      std::holds_alternative<net::Met>(message)) {
    return message;
  }
  if (!peerHello_ && !std::holds_alternative<Hello>(message)) {
    throw NetError("a " + kind + " message before the hello");
  }
  if (const auto* hello = std::get_if<Hello>(&message)) {
    if (peerHello_) throw NetError("a second hello");
    CheckHello(*hello);
    peerHello_ = *hello;
  } else if (const auto* keys = std::get_if<Keys>(&message)) {
    CheckKeys(*keys);
    // Must come before lastPass_ is overwritten. With the last pass 500 and the race ended, 501 is
    // a late batch and keeps the flag; -3 begins the next race and clears it, so that -2 must
    // follow.
    if (lastPass_ && keys->pass != *lastPass_ + 1) raceEnded_ = false;
    lastPass_ = keys->pass;
  } else if (const auto* look = std::get_if<Look>(&message)) {
    if (peer_ != Seat::kHost) throw NetError("a look from the guest, which only the host sends");
    // lastRequest_ starts at 0, so the first look must be request 1.
    if (look->request != lastRequest_ + 1) {
      throw NetError("a look at request " + std::to_string(look->request) + " after request " +
                     std::to_string(lastRequest_));
    }
    lastRequest_ = look->request;
  } else if (std::holds_alternative<Pace>(message) && peer_ != Seat::kHost) {
    throw NetError("a pace from the guest, which only the host sets");
  }
  return message;
}

}  // namespace kelvane::net
