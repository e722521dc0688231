// Key texts of the old machine, the names a key script uses for them, and the key buffer.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/keyboard.h"

namespace kelvane {
namespace {

// Builds the expected key without going through the keys functions, so the tables below check them
// independently. The count constructor is needed because a plain "\0" literal would convert to an
// empty string.
std::string Two(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}

TEST(Keys, ControlLettersAreCodesOneToTwentySix) {
  EXPECT_EQ(keys::Ctrl('D'), "\x04");  // the helm's change of operation type
  EXPECT_EQ(keys::Ctrl('A'), "\x01");
  EXPECT_EQ(keys::Ctrl('Z'), "\x1a");
  // Either case of the letter gives the same code here, though the script name "Ctrl-a" is refused
  // further down.
  EXPECT_EQ(keys::Ctrl('d'), "\x04");
  // H is the 8th letter and M the 13th, so these two share their codes with Backspace and Enter.
  EXPECT_EQ(keys::Ctrl('H'), keys::kBackspace);
  EXPECT_EQ(keys::Ctrl('M'), keys::kEnter);
  EXPECT_THROW(keys::Ctrl('1'), std::invalid_argument);
  // '[' comes right after 'Z' in ASCII; counting on would give 27, the code of Esc, so the range
  // has to stop at the letters.
  EXPECT_THROW(keys::Ctrl('['), std::invalid_argument);
}

TEST(Keys, ExtendedKeysAreCodeZeroThenTheScanCode) {
  const std::string up = keys::Extended(72);
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0], '\0');
  EXPECT_EQ(up[1], 72);
  struct Case {
    std::string key;
    int scan;
  };
  const Case cases[] = {
      {keys::Function(1), 59}, {keys::Function(10), 68}, {keys::Up(), 72},     {keys::Down(), 80},
      {keys::Left(), 75},      {keys::Right(), 77},      {keys::Home(), 71},   {keys::End(), 79},
      {keys::PageUp(), 73},    {keys::PageDown(), 81},   {keys::Insert(), 82}, {keys::Delete(), 83},
  };
  // std::string compares by length, so the leading zero does not end the comparison as it would
  // with C strings.
  for (const Case& c : cases) EXPECT_EQ(c.key, Two(c.scan)) << "scan " << c.scan;
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(keys::Function(n), Two(58 + n)) << "F" << n;
  EXPECT_THROW(keys::Function(0), std::invalid_argument);
  EXPECT_THROW(keys::Function(11), std::invalid_argument);
}

TEST(Keys, ScriptNames) {
  struct Case {
    const char* name;
    std::string key;
  };
  const Case known[] = {
      {"Enter", "\r"},    {"Esc", "\x1b"},    {"Bksp", "\b"},     {"Tab", "\t"},
      {"Ctrl-A", "\x01"}, {"Ctrl-D", "\x04"}, {"Ctrl-Z", "\x1a"}, {"F1", Two(59)},
      {"F9", Two(67)},    {"F10", Two(68)},   {"Up", Two(72)},    {"Down", Two(80)},
      {"Left", Two(75)},  {"Right", Two(77)}, {"Home", Two(71)},  {"End", Two(79)},
      {"PgUp", Two(73)},  {"PgDn", Two(81)},  {"Ins", Two(82)},   {"Del", Two(83)},
  };
  for (const Case& c : known) {
    const std::optional<std::string> key = keys::FromName(c.name);
    // Stops the test on an unknown name, since reading an empty optional in the next line is
    // undefined.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(*key, c.key) << c.name;
  }
  // Names match exactly: case, blanks, leading zeros and trailing characters all count.
  for (const char* name : {"",        "enter",  "ENTER",  "Escape", "esc", "Ctrl-a", "Ctrl-",
                           "Ctrl-AB", "Ctrl-1", "ctrl-D", "F0",     "F11", "F01",    "F",
                           "F1x",     "f1",     "PageUp", "Space",  "A",   " Enter", "Enter "}) {
    EXPECT_FALSE(keys::FromName(name).has_value()) << "\"" << name << "\"";
  }
}

TEST(KeyBuffer, OldestKeyFirstAndEmptyWhenNoneWaits) {
  KeyBuffer buffer;
  EXPECT_EQ(buffer.Pop(), "");
  buffer.Push("A");
  buffer.Push(keys::Up());
  buffer.Push(keys::kEnter);
  EXPECT_EQ(buffer.Size(), 3u);
  EXPECT_EQ(buffer.Pop(), "A");
  EXPECT_EQ(buffer.Pop(), keys::Up());  // two characters come out as one key
  EXPECT_EQ(buffer.Pop(), "\r");
  EXPECT_EQ(buffer.Pop(), "");
  EXPECT_TRUE(buffer.Empty());
  // The buffer is empty before this push, so the last Pop shows that Clear dropped "x".
  buffer.Push("x");
  buffer.Clear();
  EXPECT_EQ(buffer.Pop(), "");
}

// Packed, every key comes out as it went in, whatever its characters; most take one byte.
TEST(KeyPacking, EveryKeyComesOutAsItWentIn) {
  struct Case {
    std::string key;
    std::size_t bytes;  // packed
  };
  const Case cases[] = {
      {"a", 1},
      {"{", 1},
      {"\x7f", 1},
      {"\xff", 1},
      {keys::kEnter, 1},
      {keys::Up(), 2},
      {keys::Function(10), 2},
      {std::string(1, '\0'), 4},              // code 0 alone
      {std::string(2, '\0'), 5},              // code 0, then scan code 0
      {"ab", 5},                              // two characters of no extended key
      {"", 3},                                // nothing: what a look without a key finds
      {std::string(127, 'x'), 3 + 127},       // the longest length in one group
      {std::string(128, 'x'), 4 + 128},       // and the shortest in two
      {std::string(70000, '\0'), 5 + 70000},  // three groups
  };
  std::string packed;
  for (const Case& c : cases) {
    const std::size_t before = packed.size();
    keys::Pack(packed, c.key);
    EXPECT_EQ(packed.size() - before, c.bytes) << ::testing::PrintToString(c.key.substr(0, 8));
  }
  std::size_t at = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(keys::Unpack(packed, at), c.key) << ::testing::PrintToString(c.key.substr(0, 8));
  }
  EXPECT_EQ(at, packed.size());
}

// Millions of keys pushed at once come out in order, as the read ones are let go of.
TEST(KeyBuffer, ManyKeysComeOutInTheirOrder) {
  KeyBuffer buffer;
  const std::string order[] = {"J", keys::Left(), std::string(1, '\0'), "M"};
  constexpr int kKeys = 1000003;
  for (int i = 0; i < kKeys; ++i) buffer.Push(order[i % 4]);
  EXPECT_EQ(buffer.Size(), static_cast<std::size_t>(kKeys));
  for (int i = 0; i < kKeys; ++i) {
    if (i == kKeys / 2) buffer.Push("late");
    ASSERT_EQ(buffer.Pop(), order[i % 4]) << i;
  }
  EXPECT_EQ(buffer.Pop(), "late");
  EXPECT_TRUE(buffer.Empty());
}

}  // namespace
}  // namespace kelvane
