/*
 * Turns messages into bytes and back. Encode picks the EncodeOne overload for the variant's
 * alternative, which lays out its fields; Decode checks the size limit, switches on the kind byte
 * and hands the bytes to a decoder that reads them through a Reader. Each pair must keep the same
 * fields in the same order and widths, for the bytes carry no field names. A limit broken on the
 * sending side throws std::invalid_argument, bad bytes received a NetError.
 */
#include "net/messages.h"

#include <stdexcept>
#include <string>
#include <type_traits>

#include "net/match_code.h"
#include "net/net_error.h"

namespace kelvane::net {

namespace {

// The fixed part of each kind, kind byte included; a hello and a batch of keys add their
// texts' bytes.
constexpr std::size_t kHelloFixed = 1 + 1 + 1 + 1 + 2 + 32 + 4 + 1;
// Kind, pass, state hash and key count: 14 bytes, so a full batch of 255 keys takes 269.
constexpr std::size_t kKeysFixed = 1 + 4 + 8 + 1;
constexpr std::size_t kLookSize = 1 + 4 + 1 + 1;
constexpr std::size_t kPauseSize = 2;
constexpr std::size_t kRaceAgainSize = 2;
constexpr std::size_t kPingSize = 5;
constexpr std::size_t kByeSize = 6;
// The code's length byte is sent though it can only be 14: 1 + 1 + 14 = 16 bytes.
constexpr std::size_t kMeetSize = 1 + 1 + kCodeTextSize;
constexpr std::size_t kMetSize = 1;
constexpr std::size_t kWatchedFixed = 1 + 1;
constexpr std::size_t kPaceSize = 3;

class Writer {
 public:
  void Byte(std::uint8_t b) { bytes_.push_back(static_cast<char>(b)); }
  template <typename T>
  void Number(T value) {
    // Unsigned, so that a negative value shifts without its sign: pass -2 goes out low byte first
    // as FE FF FF FF, and Reader::Number gives -2 again.
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      Byte(static_cast<std::uint8_t>(v & 0xFF));
      v = static_cast<decltype(v)>(v >> 8);
    }
  }
  void Bytes(std::string_view text) { bytes_.append(text); }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Reads a message whose size has been checked: it never reads past the end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  // A read past the end would throw std::out_of_range, not a NetError, so the decoders check sizes
  // before they read on.
  std::uint8_t Byte() { return static_cast<std::uint8_t>(bytes_.at(pos_++)); }
  template <typename T>
  T Number() {
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      v = static_cast<decltype(v)>(v | (static_cast<decltype(v)>(Byte()) << (8 * i)));
    }
    return static_cast<T>(v);
  }
  // The view points into the message's own bytes, so a decoder copies it into a string before
  // returning. `n` must be within Left(): substr would cut the part short while pos_ still moved
  // by `n`.
  std::string_view Bytes(std::size_t n) {
    const std::string_view part = bytes_.substr(pos_, n);
    pos_ += n;
    return part;
  }
  std::size_t Left() const { return bytes_.size() - pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

[[noreturn]] void Refuse(const std::string& what) {
  throw NetError(what);
}

// For kinds of varying size: a hello or keys message must reach its count byte before NeedSize can
// hold the whole to that count.
void NeedAtLeast(std::string_view name, std::size_t size, std::size_t least) {
  if (size < least) {
    Refuse("a " + std::string(name) + " message of " + std::to_string(size) + " bytes, under " +
           std::to_string(least));
  }
}

void NeedSize(std::string_view name, std::size_t size, std::size_t wanted) {
  if (size != wanted) {
    Refuse("a " + std::string(name) + " message of " + std::to_string(size) + " bytes, not " +
           std::to_string(wanted));
  }
}

bool VersionCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
         c == '-' || c == '+';
}

// A key the host's game may find at a request outside a race: a printable key, Enter,
// Backspace or Escape (never a control key such as Ctrl+D).
bool LookKey(char c) {
  // Bytes of 0x80 and up fail the range whether char is signed (they are below 0x20) or unsigned
  // (above 0x7E).
  return (c >= 0x20 && c <= 0x7E) || c == '\r' || c == '\b' || c == 0x1B;
}

std::string EncodeOne(const Hello& m) {
  if (m.gameVersion.empty() || m.gameVersion.size() > kMaxVersionText) {
    throw std::invalid_argument("a game version of 1 to 16 characters");
  }
  Writer w;
  w.Byte(static_cast<std::uint8_t>(Kind::kHello));
  w.Byte(static_cast<std::uint8_t>(m.protocol));
  w.Byte(static_cast<std::uint8_t>(m.seat));
  w.Byte(static_cast<std::uint8_t>(m.gameVersion.size()));
  w.Bytes(m.gameVersion);
  w.Number(static_cast<std::uint16_t>(m.recordingFormat));
  for (std::uint8_t b : m.sources) w.Byte(b);
  w.Number(m.secondsOfDay);
  w.Byte(static_cast<std::uint8_t>(m.delay));
  return w.Take();
}

std::string EncodeOne(const Keys& m) {
  if (m.keys.size() > kMaxKeysPerPass) throw std::invalid_argument("at most 255 keys a pass");
  Writer w;
  w.Byte(static_cast<std::uint8_t>(Kind::kKeys));
  w.Number(m.pass);
  w.Number(m.stateHash);
  w.Byte(static_cast<std::uint8_t>(m.keys.size()));
  w.Bytes(m.keys);
  return w.Take();
}

std::string EncodeOne(const Look& m) {
  if (m.key.size() > 1) throw std::invalid_argument("a look finds one key or none");
  Writer w;
  w.Byte(static_cast<std::uint8_t>(Kind::kLook));
  w.Number(m.request);
  // With no key both bytes are 0, which DecodeLook insists on; the flag, not the key byte, tells
  // whether there is a key.
  w.Byte(m.key.empty() ? 0 : 1);
  w.Byte(m.key.empty() ? 0 : static_cast<std::uint8_t>(m.key[0]));
  return w.Take();
}

std::string EncodeOne(const Pause& m) {
  Writer w;
  w.Byte(static_cast<std::uint8_t>(Kind::kPause));
  w.Byte(m.paused ? 1 : 0);
  return w.Take();
}

std::string EncodeOne(const RaceAgain& m) {
  Writer w;
  w.Byte(static_cast<std::uint8_t>(Kind::kRaceAgain));
  w.Byte(static_cast<std::uint8_t>(m.answer));
  return w.Take();
}

std::string EncodeOne(const Pace& m) {
  Writer w;
  w.Byte(static_cast<std::uint8_t>(Kind::kPace));
  w.Number(m.hundredths);
  return w.Take();
}

std::string EncodeOne(const Ping& m) {
  Writer w;
  w.Byte(static_cast<std::uint8_t>(Kind::kPing));
  w.Number(m.sequence);
  return w.Take();
}

std::string EncodeOne(const Bye& m) {
  Writer w;
  w.Byte(static_cast<std::uint8_t>(Kind::kBye));
  w.Byte(static_cast<std::uint8_t>(m.reason));
  w.Number(m.pass);
  return w.Take();
}

std::string EncodeOne(const Meet& m) {
  if (m.code.size() != kCodeTextSize) throw std::invalid_argument("a code of 14 characters");
  Writer w;
  w.Byte(static_cast<std::uint8_t>(Kind::kMeet));
  w.Byte(static_cast<std::uint8_t>(m.code.size()));
  w.Bytes(m.code);
  return w.Take();
}

std::string EncodeOne(const Met&) {
  return std::string(1, static_cast<char>(Kind::kMet));
}

std::string EncodeOne(const Watched& m) {
  if (m.bytes.empty() || m.bytes.size() > kMaxMessageSize) {
    throw std::invalid_argument("a watched message of 1 to 512 bytes");
  }
  Writer w;
  w.Byte(static_cast<std::uint8_t>(Kind::kWatched));
  w.Byte(static_cast<std::uint8_t>(m.side));
  // No length is written: the inner message is all that follows the side, to the end of the outer
  // one.
  w.Bytes(m.bytes);
  return w.Take();
}

Hello DecodeHello(std::string_view bytes) {
  // 43 fixed bytes and one character of version, so 44 at least: enough to read up to the length
  // byte below.
  NeedAtLeast("hello", bytes.size(), kHelloFixed + 1);
  Reader r(bytes);
  r.Byte();
  Hello m;
  m.protocol = r.Byte();
  // A hello of another protocol may be laid out otherwise: nothing after its version is read.
  if (m.protocol != kProtocolVersion) {
    Refuse("a hello of protocol " + std::to_string(m.protocol) + ", not " +
           std::to_string(kProtocolVersion));
  }
  const std::uint8_t seat = r.Byte();
  if (seat != static_cast<std::uint8_t>(Seat::kHost) &&
      seat != static_cast<std::uint8_t>(Seat::kGuest)) {
    Refuse("a hello from seat " + std::to_string(seat));
  }
  m.seat = static_cast<Seat>(seat);
  const std::size_t length = r.Byte();
  if (length == 0 || length > kMaxVersionText) {
    Refuse("a hello with a game version of " + std::to_string(length) + " characters");
  }
  // Exact from here on: a version "0.1.0" makes 43 + 5 = 48 bytes, and one more or less is
  // refused. The reads below rely on it.
  NeedSize("hello", bytes.size(), kHelloFixed + length);
  m.gameVersion = std::string(r.Bytes(length));
  for (char c : m.gameVersion) {
    if (!VersionCharacter(c)) Refuse("a hello with a game version that is not a version");
  }
  m.recordingFormat = r.Number<std::uint16_t>();
  for (std::uint8_t& b : m.sources) b = r.Byte();
  m.secondsOfDay = r.Number<std::uint32_t>();
  m.delay = r.Byte();
  // The host alone sets time and delay. The guest must send zeros, so a filled field from it is
  // refused, not ignored.
  if (m.seat == Seat::kHost) {
    if (m.secondsOfDay >= 86400) Refuse("a hello with a time of day past midnight");
    if (m.delay < kMinDelay || m.delay > kMaxDelay) {
      Refuse("a hello with a delay of " + std::to_string(m.delay) + " passes (1 to 8)");
    }
  } else if (m.secondsOfDay != 0 || m.delay != 0) {
    Refuse("a guest's hello with a time of day or a delay, which are the host's");
  }
  return m;
}

Keys DecodeKeys(std::string_view bytes) {
  NeedAtLeast("keys", bytes.size(), kKeysFixed);
  Reader r(bytes);
  r.Byte();
  Keys m;
  m.pass = r.Number<std::int32_t>();
  // The bound also leaves room for the reader's check of the last pass + 1, which would overflow
  // at the largest int32.
  if (m.pass > kMaxPass || m.pass < -kMaxPass) {
    Refuse("keys for pass " + std::to_string(m.pass) + ", which no race reaches");
  }
  m.stateHash = r.Number<std::uint64_t>();
  // A byte cannot exceed kMaxKeysPerPass, so only the message's size needs checking; which keys
  // the sender may type is for MessageReader::CheckKeys.
  const std::size_t count = r.Byte();
  NeedSize("keys", bytes.size(), kKeysFixed + count);
  m.keys = std::string(r.Bytes(count));
  return m;
}

Look DecodeLook(std::string_view bytes) {
  NeedSize("look", bytes.size(), kLookSize);
  Reader r(bytes);
  r.Byte();
  Look m;
  m.request = r.Number<std::uint32_t>();
  const std::uint8_t found = r.Byte();
  const char key = static_cast<char>(r.Byte());
  if (found > 1) Refuse("a look that found " + std::to_string(found) + " keys");
  if (found == 0 && key != 0) Refuse("a look that found no key, with a key");
  if (found == 1) {
    if (!LookKey(key)) Refuse("a look that found a key no question takes");
    m.key = std::string(1, key);
  }
  return m;
}

// The kind byte is skipped first, as Decode has refused empty bytes; each case then checks its
// size before reading a field. Decode passes five kinds here, and the default takes the one
// without a case, bye: a kind newly routed here needs its own case.
Message DecodeSmall(Kind kind, std::string_view bytes) {
  Reader r(bytes);
  r.Byte();
  switch (kind) {
    case Kind::kPause: {
      NeedSize("pause", bytes.size(), kPauseSize);
      const std::uint8_t paused = r.Byte();
      if (paused > 1) Refuse("a pause that is neither paused nor resumed");
      return Pause{paused == 1};
    }
    case Kind::kRaceAgain: {
      NeedSize("race-again", bytes.size(), kRaceAgainSize);
      const char answer = static_cast<char>(r.Byte());
      if (answer != 'Y' && answer != 'N') Refuse("a race-again answer that is neither Y nor N");
      return RaceAgain{answer};
    }
    case Kind::kPing:
      NeedSize("ping", bytes.size(), kPingSize);
      return Ping{r.Number<std::uint32_t>()};
    case Kind::kPace: {
      NeedSize("pace", bytes.size(), kPaceSize);
      const auto hundredths = r.Number<std::uint16_t>();
      if (hundredths < kMinPaceHundredths || hundredths > kMaxPaceHundredths) {
        Refuse("a pace of " + std::to_string(hundredths) + " hundredths");
      }
      return Pace{hundredths};
    }
    default: {
      NeedSize("bye", bytes.size(), kByeSize);
      const std::uint8_t reason = r.Byte();
      // Compares with the first and last reason, so it relies on the values running without a gap
      // from kDone to kFault.
      if (reason < static_cast<std::uint8_t>(ByeReason::kDone) ||
          reason > static_cast<std::uint8_t>(ByeReason::kFault)) {
        Refuse("a bye for reason " + std::to_string(reason));
      }
      return Bye{static_cast<ByeReason>(reason), r.Number<std::int32_t>()};
    }
  }
}

Message DecodeMeeting(Kind kind, std::string_view bytes) {
  Reader r(bytes);
  r.Byte();
  switch (kind) {
    case Kind::kMeet: {
      NeedSize("meet", bytes.size(), kMeetSize);
      if (r.Byte() != kCodeTextSize) Refuse("a meet with a code that is not 14 characters");
      const std::string_view code = r.Bytes(kCodeTextSize);
      // Only the written form: the server names a code as it is shown.
      if (CodeOf(code) != code) Refuse("a meet with a code that is not a match code");
      return Meet{std::string(code)};
    }
    case Kind::kMet:
      NeedSize("met", bytes.size(), kMetSize);
      return Met{};
    default: {
      NeedAtLeast("watched", bytes.size(), kWatchedFixed + 1);
      const std::uint8_t side = r.Byte();
      if (side != static_cast<std::uint8_t>(Seat::kHost) &&
          side != static_cast<std::uint8_t>(Seat::kGuest)) {
        Refuse("a watched message from side " + std::to_string(side));
      }
      // The inner bytes are copied as they are, not decoded; a caller that wants the message in
      // them must call Decode again.
      return Watched{static_cast<Seat>(side), std::string(r.Bytes(r.Left()))};
    }
  }
}

}  // namespace

std::string Encode(const Message& message) {
  return std::visit([](const auto& m) { return EncodeOne(m); }, message);
}

Message Decode(std::string_view bytes) {
  if (bytes.empty()) Refuse("an empty message");
  // A watched message may be 514 bytes, the two over 512 being its own kind and side; the kind
  // must therefore be known before the size is judged.
  const bool watched =
      static_cast<std::uint8_t>(bytes[0]) == static_cast<std::uint8_t>(Kind::kWatched);
  if (bytes.size() > (watched ? kMaxWatchedSize : kMaxMessageSize)) {
    Refuse("a message of " + std::to_string(bytes.size()) + " bytes, over " +
           std::to_string(watched ? kMaxWatchedSize : kMaxMessageSize));
  }
  const auto kind = static_cast<Kind>(static_cast<std::uint8_t>(bytes[0]));
  // No default: an unknown kind byte matches no case and falls through to the refusal at the end.
  switch (kind) {
    case Kind::kHello:
      return DecodeHello(bytes);
    case Kind::kKeys:
      return DecodeKeys(bytes);
    case Kind::kLook:
      return DecodeLook(bytes);
    case Kind::kPause:
    case Kind::kRaceAgain:
    case Kind::kPing:
    case Kind::kBye:
    case Kind::kPace:
      return DecodeSmall(kind, bytes);
    case Kind::kMeet:
    case Kind::kMet:
    case Kind::kWatched:
      return DecodeMeeting(kind, bytes);
  }
  Refuse("a message of unknown kind " + std::to_string(static_cast<std::uint8_t>(bytes[0])));
}

std::string_view KindName(const Message& message) {
  // Indexed by the alternative's place in the Message variant, so the names must stand in that
  // order; a new alternative needs its name at the same place. Pace is the last alternative, index
  // 10, and so the eleventh name.
  static constexpr std::string_view kNames[] = {"hello",      "keys",    "look", "pause",
                                                "race-again", "ping",    "bye",  "meet",
                                                "met",        "watched", "pace"};
  return kNames[message.index()];
}

}  // namespace kelvane::net
