// The reader of what the other side of a networked match sends: a run of messages, each
// either refused with one line (and then the match ends, so nothing after it is read) or
// taken, and then it is exactly what its bytes say, within its sender's limits: its keys are
// its yacht's, its passes follow one another, its looks come from the host.
//
// The input: a byte for the sender (odd: the host, even: the guest) and the link (its next
// two bits: 1 a server's link, 2 a watcher's, else direct), then messages, each a
// two-byte length (little-endian, at most 1023) and that many bytes. The reader's own hello
// names version 0.1.0, recording format 1 and sources of all zeros, as the corpus's hellos do.
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz/fuzz_support.h"
#include "net/message_reader.h"
#include "net/messages.h"
#include "net/net_error.h"
#include "net/seat_keys.h"

namespace {

using namespace kelvane::net;

Hello OwnHello(Seat own) {
  Hello h;
  h.seat = own;
  h.gameVersion = "0.1.0";
  h.recordingFormat = 1;
  h.secondsOfDay = 0;
  h.delay = own == Seat::kHost ? 1 : 0;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kelvane::fuzz::ByteReader input(data, size);
  const std::uint8_t first = input.Byte();
  const Seat peer = (first & 1) != 0 ? Seat::kHost : Seat::kGuest;
  const int link = (first >> 1) & 3;
  const Via via = link == 1 ? Via::kServer : link == 2 ? Via::kWatching : Via::kDirect;
  MessageReader reader(peer, OwnHello(peer == Seat::kHost ? Seat::kGuest : Seat::kHost), via);
  bool helloSeen = false;
  std::optional<std::int32_t> lastPass;
  while (!input.Empty()) {
    std::size_t length = input.Byte();
    length |= static_cast<std::size_t>(input.Byte() & 3) << 8;
    std::string bytes;
    for (std::size_t i = 0; i < length && !input.Empty(); ++i) {
      bytes.push_back(static_cast<char>(input.Byte()));
    }
    Message message;
    try {
      message = reader.Read(bytes);
    } catch (const NetError& error) {
      const std::string line = error.what();
      KELVANE_FUZZ_CHECK(!line.empty() && line.find('\n') == std::string::npos, line);
      return 0;
    }
    KELVANE_FUZZ_CHECK(bytes.size() <= kMaxWatchedSize, "a message over the size cap");
    const bool fromServer =
        std::holds_alternative<Meet>(message) || std::holds_alternative<Met>(message);
    KELVANE_FUZZ_CHECK(!fromServer || (via == Via::kServer && !helloSeen),
                       "a server's meeting only on its link, before the hello");
    KELVANE_FUZZ_CHECK(!std::holds_alternative<Watched>(message) || via == Via::kWatching,
                       "a watched message only to a watcher");
    if (via == Via::kWatching) {
      KELVANE_FUZZ_CHECK(std::holds_alternative<Watched>(message), "a watcher takes only those");
      continue;
    }
    KELVANE_FUZZ_CHECK(bytes.size() <= kMaxMessageSize || std::holds_alternative<Watched>(message),
                       "a message over the size cap");
    if (std::holds_alternative<Hello>(message)) helloSeen = true;
    KELVANE_FUZZ_CHECK(Encode(message) == bytes, "a message taken is what its bytes say");
    if (const auto* keys = std::get_if<Keys>(&message)) {
      KELVANE_FUZZ_CHECK(keys->keys.size() <= kMaxKeysPerPass, "a batch within a queue");
      for (char c : keys->keys) {
        KELVANE_FUZZ_CHECK(IsSeatKey(peer, std::string(1, c)), "a key of the sender's yacht");
      }
      KELVANE_FUZZ_CHECK(!lastPass || keys->pass == *lastPass + 1, "passes one after another");
      lastPass = keys->pass;
    }
    if (std::holds_alternative<Look>(message)) {
      KELVANE_FUZZ_CHECK(peer == Seat::kHost, "a look from the host only");
    }
    if (const auto* pace = std::get_if<Pace>(&message)) {
      KELVANE_FUZZ_CHECK(peer == Seat::kHost, "a pace from the host only");
      KELVANE_FUZZ_CHECK(
          pace->hundredths >= kMinPaceHundredths && pace->hundredths <= kMaxPaceHundredths,
          "a pace within its limits");
    }
  }
  return 0;
}
