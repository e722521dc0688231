// The messages of a networked match (docs/netplay.md has their table): each is one WebSocket
// binary message, a kind byte and then its fields, little-endian, of a size fixed by its kind
// (and, for a hello or a batch of keys, by one count in it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "net/seat_keys.h"

namespace kelvane::net {

// The version of these messages; both sides must speak the same.
inline constexpr int kProtocolVersion = 1;
// No message is longer (a batch of 255 keys); the link refuses longer ones unread.
inline constexpr std::size_t kMaxMessageSize = 512;
// A batch never holds more keys than a yacht's queue can take.
inline constexpr std::size_t kMaxKeysPerPass = 255;
// The longest game version a hello carries.
inline constexpr std::size_t kMaxVersionText = 16;
// The delays, in passes, that a host may choose.
inline constexpr int kMinDelay = 1;
inline constexpr int kMaxDelay = 8;
// Race passes are counted by the race clock, which counts no further than 2^24 (it is kept in
// single precision) and begins a few passes below 0; keys are for the pass d after.
inline constexpr std::int32_t kMaxPass = (1 << 24) + kMaxDelay;

enum class Kind : std::uint8_t {
  kHello = 1,
  kKeys = 2,
  kLook = 3,
  kPause = 4,
  kRaceAgain = 5,
  kPing = 6,
  kBye = 7,
  // Only from a server that two sides meet at (docs/netplay.md, "Meeting through a server").
  kMeet = 8,
  kMet = 9,
  kWatched = 10,
  kPace = 11,
};

using SourceDigest = std::array<std::uint8_t, 32>;

// First from each side: what it is and what it runs; the host's also the match's time of day
// and delay.
struct Hello {
  int protocol = kProtocolVersion;
  Seat seat = Seat::kHost;
  std::string gameVersion;
  int recordingFormat = 0;
  SourceDigest sources{};
  std::uint32_t secondsOfDay = 0;  // the host's; 0 from the guest
  int delay = 0;                   // the host's, kMinDelay..kMaxDelay; 0 from the guest
  bool operator==(const Hello&) const = default;
};

// The keys a side typed for race pass `pass` (by the race clock), possibly none, with the hash
// of its race state after pass `pass` - d.
struct Keys {
  std::int32_t pass = 0;
  std::uint64_t stateHash = 0;
  std::string keys;  // one byte a key
  bool operator==(const Keys&) const = default;
};

// Outside a race, what the host's game found at its `request`-th request for a key since the
// match began: a key, or none (a look that does not wait).
struct Look {
  std::uint32_t request = 0;
  std::string key;  // "" for none
  bool operator==(const Look&) const = default;
};

struct Pause {
  bool paused = false;
  bool operator==(const Pause&) const = default;
};

// An answer at "race again", typed into both games as the host's answer.
struct RaceAgain {
  char answer = 'N';  // 'Y' or 'N'
  bool operator==(const RaceAgain&) const = default;
};

// The heartbeat, sent after a second without another message.
struct Ping {
  std::uint32_t sequence = 0;
  bool operator==(const Ping&) const = default;
};

// The host's pace, which holds on both sides: game seconds a real second (fast forward
// included), in hundredths.
struct Pace {
  std::uint16_t hundredths = 100;
  bool operator==(const Pace&) const = default;
};
// The paces a host may send: a hundredth of the normal pace to sixteen times it.
inline constexpr std::uint16_t kMinPaceHundredths = 1;
inline constexpr std::uint16_t kMaxPaceHundredths = 1600;

enum class ByeReason : std::uint8_t {
  kDone = 1,
  kWindowClosed = 2,
  kSignal = 3,
  kRefused = 4,
  kDesync = 5,
  kFault = 6,
};

// The side ends the match for `reason` (at race pass `pass` for a desync) and closes the link.
struct Bye {
  ByeReason reason = ByeReason::kDone;
  std::int32_t pass = 0;
  bool operator==(const Bye&) const = default;
};

// From a server, to the host alone, as soon as it has shaken hands: the code its guest joins by.
struct Meet {
  std::string code;  // "ABCD-EFGH-JKLM" (net/match_code.h)
  bool operator==(const Meet&) const = default;
};

// From a server, to the host and the guest: the two have met, and the hellos may begin.
struct Met {
  bool operator==(const Met&) const = default;
};

// From a server, to a watcher: one message that `side` sent, as it went.
struct Watched {
  Seat side = Seat::kHost;
  std::string bytes;  // 1..kMaxMessageSize
  bool operator==(const Watched&) const = default;
};
// A watched message carries a whole message and two bytes more.
inline constexpr std::size_t kMaxWatchedSize = kMaxMessageSize + 2;

using Message =
    std::variant<Hello, Keys, Look, Pause, RaceAgain, Ping, Bye, Meet, Met, Watched, Pace>;

// The bytes of a message. A message that breaks its own limits (a batch of more than 255 keys,
// a version text too long) is a fault of the program: std::invalid_argument.
std::string Encode(const Message& message);

// The message in `bytes`, with every field checked for its own range (a known kind, the kind's
// size, a version text of printable characters, a seat, a delay, a key of a look); what a
// message means in the match (who may send it, in what order, which keys) is the
// MessageReader's. Refused with a NetError naming what was wrong.
Message Decode(std::string_view bytes);

// The name of a message's kind, as a refusal names it ("hello", "keys"...).
std::string_view KindName(const Message& message);

}  // namespace kelvane::net
