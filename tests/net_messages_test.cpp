// The messages of a networked match and their checks: every kind comes back as it went, a
// message out of its limits is refused naming why, and the reader holds each side to its own
// yacht's keys, to passes and looks in order and to the same game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/message_reader.h"
#include "net/messages.h"
#include "net/net_error.h"
#include "net/seat_keys.h"
#include "net/source_digest.h"

namespace kelvane::net {
namespace {

// Both hellos come from here, and other tests lean on its shape: the five-character version makes
// the encoded hello 48 bytes and fixes the offsets patched in the refusal cases. A version of
// another length would move everything after it.
Hello HostHello() {
  Hello h;
  h.seat = Seat::kHost;
  h.gameVersion = "0.1.0";
  h.recordingFormat = 1;
  h.sources = GameSourceDigest();
  // 43200 is 12 x 3600, noon, which leaves room for a patched byte to push it past midnight.
  h.secondsOfDay = 43200;
  h.delay = 1;
  return h;
}

Hello GuestHello() {
  // Starting from the host's hello keeps version, recording format and sources equal, which the
  // reader demands of two sides of one match.
  Hello h = HostHello();
  h.seat = Seat::kGuest;
  // The clock and the delay are the host's to set, so a guest's hello carries zeros; a guest's
  // delay of 1 is refused further down.
  h.secondsOfDay = 0;
  h.delay = 0;
  return h;
}

// The refusal's line for `bytes`, or "" when they are taken.
std::string RefusalOf(MessageReader& reader, const std::string& bytes) {
  try {
    // A message that is taken moves the reader on, so the order of calls on one reader matters. A
    // refused one leaves it where it was, which lets a test try several bad messages before the
    // good one.
    reader.Read(bytes);
    return "";
  } catch (const NetError& e) {
    return e.what();
  }
}

// The values sit at the edges of their fields: a pass below zero, all 64 bits set, 255 keys as the
// most a one-byte count can tell, and paces of 1 and 1600. The Watched one is exactly full: its
// inner Keys take 14 + 255 = 269 bytes, 243 more make 512, and its own two bytes make 514.
TEST(NetMessagesTest, EveryKindComesBackAsItWent) {
  const std::vector<Message> messages = {
      HostHello(),
      GuestHello(),
      Keys{-20, 0x0123456789ABCDEFull, ""},
      Keys{7, ~0ull, std::string(255, 'A')},
      Look{1, ""},
      Look{4000000000u, "\r"},
      Pause{true},
      Pause{false},
      RaceAgain{'Y'},
      Ping{0xFFFFFFFFu},
      Bye{ByeReason::kDesync, -3},
      Meet{"ACDE-FGHJ-KMNP"},
      Met{},
      Watched{Seat::kGuest, Encode(Keys{7, 1, std::string(255, 'K')}) + std::string(243, 'x')},
      Pace{1},
      Pace{1600},
  };
  for (const Message& m : messages) {
    const std::string bytes = Encode(m);
    // A watched message wraps another in two bytes of its own, so it has a larger limit, 514
    // against 512.
    EXPECT_LE(bytes.size(), std::holds_alternative<Watched>(m) ? kMaxWatchedSize : kMaxMessageSize)
        << KindName(m);
    EXPECT_EQ(Decode(bytes), m) << KindName(m);
  }
  // The sizes of the table in the protocol's description.
  EXPECT_EQ(Encode(HostHello()).size(), 48u);
  // Without keys this is one byte of kind, four of pass, eight for the second field and one of
  // count: 1 + 4 + 8 + 1 = 14.
  EXPECT_EQ(Encode(Keys{1, 0, ""}).size(), 14u);
  EXPECT_EQ(Encode(Look{1, "y"}).size(), 7u);
  EXPECT_EQ(Encode(Ping{}).size(), 5u);
  EXPECT_EQ(Encode(Bye{}).size(), 6u);
  EXPECT_EQ(Encode(Meet{"ACDE-FGHJ-KMNP"}).size(), 16u);
  EXPECT_EQ(Encode(Met{}).size(), 1u);
  // Two bytes, the kind and the side, go ahead of the five of the ping.
  EXPECT_EQ(Encode(Watched{Seat::kHost, Encode(Ping{})}).size(), 7u);
  EXPECT_EQ(Encode(Pace{}).size(), 3u);
}

TEST(NetMessagesTest, AMessageOutOfItsLimitsIsRefusedNamingWhy) {
  // Each bad hello below is this good one with a single byte changed, so only that byte can be the
  // reason. The layout is kind at 0, protocol at 1, seat at 2, version length at 3, the version
  // from 4, two bytes of format, 32 of sources, four of seconds and last the delay.
  const std::string hello = Encode(HostHello());
  std::string otherProtocol = hello;
  otherProtocol[1] = 2;
  std::string farSeat = hello;
  farSeat[2] = 3;
  std::string longVersion = hello;
  // Only the length byte changes and the text stays five characters, so the refusal must come from
  // the length itself and not from the size that would follow from it.
  longVersion[3] = 17;
  std::string notAVersion = hello;
  notAVersion[4] = '\n';
  std::string pastMidnight = hello;
  // The sum skips the fields before the seconds and then two bytes more, to index 45. Numbers go
  // lowest byte first, so this is the third byte: 43200 + 131072 = 174272, past the 86400 seconds
  // of a day.
  pastMidnight[4 + 5 + 2 + 32 + 2] = 0x02;  // 43200 + 0x020000
  std::string noDelay = hello;
  noDelay.back() = 0;
  std::string guestWithDelay = Encode(GuestHello());
  guestWithDelay.back() = 1;
  std::string keysCountTooBig = Encode(Keys{1, 0, "AD"});
  // The count now promises three keys where two follow, so 14 + 3 = 17 bytes are wanted and 16 are
  // there.
  keysCountTooBig[13] = 3;
  std::string farPass = Encode(Keys{1, 0, ""});
  // This is the highest byte of the pass, which turns pass 1 into 0x40000001.
  farPass[4] = 0x40;

  // Strings holding a zero byte are built with their length, as they would otherwise end at it.
  // The codes are added as separate literals because a hex escape runs on over following hex
  // digits: \x0e written straight before ACDE would swallow them.
  const struct {
    std::string bytes;
    std::string refusal;
  } cases[] = {
      {"", "an empty message"},
      {std::string(1, '\x0c'), "unknown kind 12"},
      {std::string("\x08\x0e", 2) + "ACDE-FGHJ-KMNB", "a code that is not a match code"},
      {std::string("\x08\x0e", 2) + "acde-fghj-kmnp", "a code that is not a match code"},
      {std::string("\x08\x0d", 2) + "ACDE-FGHJ-KMNP", "a code that is not 14 characters"},
      {std::string("\x08\x0e", 2) + "ACDE-FGHJ-KMN", "a meet message of 15 bytes, not 16"},
      {std::string("\x09\x00", 2), "a met message of 2 bytes, not 1"},
      {std::string("\x0a\x01", 2), "a watched message of 2 bytes, under 3"},
      {std::string("\x0a\x03\x06", 3), "a watched message from side 3"},
      {std::string("\x0a\x01", 2) + std::string(513, '\x06'), "515 bytes, over 514"},
      {std::string(1, '\0'), "unknown kind 0"},
      {std::string(600, '\x02'), "600 bytes, over 512"},
      {otherProtocol, "a hello of protocol 2, not 1"},
      {farSeat, "a hello from seat 3"},
      {longVersion, "a game version of 17 characters"},
      {hello.substr(0, 20), "a hello message of 20 bytes, under 44"},
      {hello + "x", "a hello message of 49 bytes, not 48"},
      {notAVersion, "a game version that is not a version"},
      {pastMidnight, "past midnight"},
      {noDelay, "a delay of 0 passes"},
      {guestWithDelay, "which are the host's"},
      {keysCountTooBig, "a keys message of 16 bytes, not 17"},
      {Encode(Keys{1, 0, ""}).substr(0, 13), "a keys message of 13 bytes, under 14"},
      {farPass, "which no race reaches"},
      {std::string("\x03\x01\0\0\0\x02\0", 7), "found 2 keys"},
      {std::string("\x03\x01\0\0\0\0y", 7), "no key, with a key"},
      {std::string("\x03\x01\0\0\0\x01\x04", 7), "a key no question takes"},
      {std::string("\x03\x01\0\0\0\x01", 6), "a look message of 6 bytes, not 7"},
      {std::string("\x04\x02", 2), "neither paused nor resumed"},
      {std::string("\x05y", 2), "neither Y nor N"},
      {std::string("\x06\0\0\0", 4), "a ping message of 4 bytes, not 5"},
      {std::string("\x07\x09\0\0\0\0", 6), "a bye for reason 9"},
      {std::string("\x07\x00\0\0\0\0", 6), "a bye for reason 0"},
      {std::string("\x0b\0\0", 3), "a pace of 0 hundredths"},
      {std::string("\x0b\x41\x06", 3), "a pace of 1601 hundredths"},
      {std::string("\x0b\x64", 2), "a pace message of 2 bytes, not 3"},
  };
  for (const auto& c : cases) {
    try {
      // If nothing is thrown, the failure is recorded and the loop goes on, so one run shows every
      // case that was wrongly taken.
      Decode(c.bytes);
      ADD_FAILURE() << "taken: " << c.refusal;
    } catch (const NetError& e) {
      // Only a part of the line is looked for, since some refusals say more around it.
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos)
          << e.what() << " | wanted: " << c.refusal;
    }
  }
}

TEST(NetMessagesTest, TheReaderTakesTheHelloFirstAndOnceFromTheSameGame) {
  // The first argument is the side the messages come from, the second this side's own hello,
  // against which the other's is compared.
  MessageReader reader(Seat::kGuest, HostHello());
  EXPECT_EQ(RefusalOf(reader, Encode(Ping{1})), "a ping message before the hello");
  EXPECT_NE(RefusalOf(reader, Encode(HostHello())).find("a hello from the host, where the guest"),
            std::string::npos);

  Hello newer = GuestHello();
  newer.gameVersion = "0.2.0";
  EXPECT_NE(RefusalOf(reader, Encode(newer)).find("the guest runs 0.2.0 (recording format 1, "),
            std::string::npos);
  // The same bytes are read again to check the other half of the line. That works because a
  // refused hello does not count as the first; otherwise this would say "a second hello".
  EXPECT_NE(RefusalOf(reader, Encode(newer)).find(", this game 0.1.0 (recording format 1, "),
            std::string::npos);
  Hello otherFormat = GuestHello();
  otherFormat.recordingFormat = 2;
  EXPECT_NE(RefusalOf(reader, Encode(otherFormat)), "");
  Hello otherSources = GuestHello();
  // One bit flipped in the last of the 32 bytes is enough, even with version and format equal.
  otherSources.sources[31] ^= 1;
  EXPECT_NE(RefusalOf(reader, Encode(otherSources)), "");

  EXPECT_EQ(RefusalOf(reader, Encode(GuestHello())), "");
  ASSERT_TRUE(reader.PeerHello().has_value());
  EXPECT_EQ(RefusalOf(reader, Encode(GuestHello())), "a second hello");
  EXPECT_EQ(RefusalOf(reader, Encode(Ping{2})), "");
}

TEST(NetMessagesTest, KeysComeForPassesInOrderAndOnlyForTheSendersYacht) {
  MessageReader fromGuest(Seat::kGuest, HostHello());
  ASSERT_EQ(RefusalOf(fromGuest, Encode(GuestHello())), "");
  // The first keys may be for any pass, also one below zero; from there each must be for the pass
  // one higher.
  EXPECT_EQ(RefusalOf(fromGuest, Encode(Keys{-20, 0, ""})), "");
  EXPECT_EQ(RefusalOf(fromGuest, Encode(Keys{-19, 0, "K;`7]890-=UIOP[N/,\b"})), "");
  EXPECT_EQ(RefusalOf(fromGuest, Encode(Keys{-18, 0, "k:~&}*()_+uiop{n?<"})), "");
  EXPECT_EQ(RefusalOf(fromGuest, Encode(Keys{-16, 0, ""})), "keys for pass -16 after pass -18");
  // The last pass is still -18, so the refused -16 did not move it, and a repeat is refused just
  // as a gap is.
  EXPECT_EQ(RefusalOf(fromGuest, Encode(Keys{-18, 0, ""})), "keys for pass -18 after pass -18");
  // Boat 1's keys, boat 1's Escape, Ctrl+D and keys of no map.
  for (const std::string key : {"A", "a", "\x1b", "\x04", "M", "\r", " "}) {
    // Pass -17 is the one due, so only the key can be at fault. The good K ahead of it does not
    // save the message, and as each is refused, -17 stays due through the whole loop.
    EXPECT_NE(RefusalOf(fromGuest, Encode(Keys{-17, 0, "K" + key})).find("of the guest's yacht"),
              std::string::npos)
        << static_cast<int>(key[0]);
  }
  EXPECT_EQ(RefusalOf(fromGuest, Encode(Look{1, ""})),
            "a look from the guest, which only the host sends");
  EXPECT_EQ(RefusalOf(fromGuest, Encode(Pace{400})),
            "a pace from the guest, which only the host sets");
  EXPECT_EQ(RefusalOf(fromGuest, Encode(Pause{true})), "");
  EXPECT_EQ(RefusalOf(fromGuest, Encode(RaceAgain{'N'})), "");
  // A new race begins at its own clock.
  fromGuest.RaceEnded();
  // -30 lies before -18 and would be refused as out of order had RaceEnded not cleared the last
  // pass.
  EXPECT_EQ(RefusalOf(fromGuest, Encode(Keys{-30, 0, ""})), "");

  MessageReader fromHost(Seat::kHost, GuestHello());
  ASSERT_EQ(RefusalOf(fromHost, Encode(HostHello())), "");
  EXPECT_EQ(RefusalOf(fromHost, Encode(Keys{1, 0, "ADG1Y23456QWERTZBC\x1b"})), "");
  // Code 8 is the backspace, which the guest's side may send, as the earlier keys of pass -19
  // show.
  EXPECT_NE(RefusalOf(fromHost, Encode(Keys{2, 0, "\b"})).find("of the host's yacht (code 8)"),
            std::string::npos);
  EXPECT_EQ(RefusalOf(fromHost, Encode(Pace{400})), "");
  EXPECT_EQ(RefusalOf(fromHost, Encode(Look{1, ""})), "");
  EXPECT_EQ(RefusalOf(fromHost, Encode(Look{2, "y"})), "");
  // Requests count up by one as passes do, so after 2 only 3 would be taken.
  EXPECT_EQ(RefusalOf(fromHost, Encode(Look{4, "y"})), "a look at request 4 after request 2");
}

TEST(NetMessagesTest, AServersMeetAndMetComeOnlyOnALinkToAServerAndBeforeTheHello) {
  const std::string meet = Encode(Meet{"ACDE-FGHJ-KMNP"});
  const std::string met = Encode(Met{});
  const std::string watched = Encode(Watched{Seat::kHost, Encode(Ping{})});
  // Directly from the other side: none of the server's messages.
  MessageReader direct(Seat::kGuest, HostHello());
  EXPECT_EQ(RefusalOf(direct, meet), "a meet message, which only a server sends");
  EXPECT_EQ(RefusalOf(direct, met), "a met message, which only a server sends");
  EXPECT_EQ(RefusalOf(direct, watched), "a watched message, which only a watcher takes");

  // The host's link to a server: the code, then the met, then the match.
  MessageReader host(Seat::kGuest, HostHello(), Via::kServer);
  // The host's reader goes through stages, code, met, then hello, and each message is tried too
  // early before it is taken in its turn.
  EXPECT_EQ(RefusalOf(host, met), "a met before the match's code");
  EXPECT_EQ(RefusalOf(host, Encode(GuestHello())),
            "a hello message before the server said the match was met");
  EXPECT_EQ(RefusalOf(host, meet), "");
  EXPECT_EQ(RefusalOf(host, meet), "a second meet");
  // The code alone does not make the match met; only the met message turns HasMet true.
  EXPECT_FALSE(host.HasMet());
  EXPECT_EQ(RefusalOf(host, met), "");
  EXPECT_TRUE(host.HasMet());
  EXPECT_EQ(RefusalOf(host, met), "a met message after the met");
  EXPECT_EQ(RefusalOf(host, Encode(GuestHello())), "");
  // The same message drew "a second meet" before the met; now the stage itself is over and the
  // reason differs.
  EXPECT_EQ(RefusalOf(host, meet), "a meet message after the met");
  EXPECT_EQ(RefusalOf(host, watched), "a watched message, which only a watcher takes");

  // The guest's: the met alone, never a code.
  MessageReader guest(Seat::kHost, GuestHello(), Via::kServer);
  EXPECT_EQ(RefusalOf(guest, meet), "a meet to the guest, which only the host gets");
  // The refused code did not hold the guest up: its first stage is the met itself.
  EXPECT_EQ(RefusalOf(guest, met), "");
  EXPECT_EQ(RefusalOf(guest, Encode(HostHello())), "");
  EXPECT_EQ(RefusalOf(guest, met), "a met message after the met");

  // A watcher's: what the server relays, and nothing else.
  MessageReader watcher(Seat::kHost, GuestHello(), Via::kWatching);
  // A watcher's reader takes this at once, with no code, met or hello before it.
  EXPECT_EQ(RefusalOf(watcher, watched), "");
  EXPECT_EQ(RefusalOf(watcher, met), "a met message to a watcher");
  EXPECT_EQ(RefusalOf(watcher, Encode(HostHello())), "a hello message to a watcher");
}

TEST(NetMessagesTest, EachSkipperSailsItsOwnYachtWithTheOnePlayerKeys) {
  const struct {
    std::string solo;
    std::string host;  // "" for nothing sent
    std::string guest;
  } cases[] = {
      {"M", "A", "K"}, {"m", "A", "K"},        {"J", "D", ";"},  {"0", "2", "8"}, {"9", "T", "["},
      {"<", "Z", "N"}, {",", "Z", "N"},        {">", "B", "/"},  {".", "B", "/"}, {"H", "C", ","},
      {"h", "C", ","}, {"\x1b", "\x1b", "\b"}, {"\x04", "", ""}, {"A", "", ""},   {"K", "", ""},
      {"\b", "", ""},  {"\r", "", ""},         {"", "", ""},     {"\0;", "", ""},
  };
  for (const auto& c : cases) {
    // The one-player key is turned into the key of the sender's own yacht: M goes out as A from
    // the host and as K from the guest. A key with no counterpart gives no value, which value_or
    // makes "" to match the table.
    EXPECT_EQ(OwnYachtKey(Seat::kHost, c.solo).value_or(""), c.host) << c.solo;
    EXPECT_EQ(OwnYachtKey(Seat::kGuest, c.solo).value_or(""), c.guest) << c.solo;
  }
  // Every key one side may send is its own: no key of one yacht is the other's.
  for (int code = 0; code < 256; ++code) {
    // All 256 byte values are tried, those above 127 included, not just the keys in the table.
    const std::string key(1, static_cast<char>(code));
    EXPECT_FALSE(IsSeatKey(Seat::kHost, key) && IsSeatKey(Seat::kGuest, key)) << code;
    if (const auto host = OwnYachtKey(Seat::kHost, key)) {
      // OwnYachtKey and IsSeatKey must agree: a key given out for a side has to count as that
      // side's. M becomes A for the host, so A must be a host key, and by the check above it
      // cannot be a guest's.
      EXPECT_TRUE(IsSeatKey(Seat::kHost, *host));
    }
    if (const auto guest = OwnYachtKey(Seat::kGuest, key)) {
      EXPECT_TRUE(IsSeatKey(Seat::kGuest, *guest));
    }
  }
}

}  // namespace
}  // namespace kelvane::net
