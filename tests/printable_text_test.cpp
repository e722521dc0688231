// Outside text quoted in the game's and the chart's messages: what reaches the terminal as it
// is, and what is written as \xNN.
#include "host/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvane {
namespace {

TEST(PrintableText, ControlsAndBytesOfNoCharacterAreEscapedWhole) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain", "race.png", "race.png"},
      {"empty", "", ""},
      {"7-bit controls", "a\nb\x1b[2J\x7f\a", "a\\x0ab\\x1b[2J\\x7f\\x07"},
      {"a NUL", std::string("a\0b", 3), "a\\x00b"},
      // U+0080..U+009F, among them the CSI a terminal takes as ESC [.
      {"8-bit CSI",
       "x\xc2\x9b"
       "31m",
       "x\\xc2\\x9b31m"},
      {"first and last 8-bit control", "\xc2\x80\xc2\x9f", "\\xc2\\x80\\xc2\\x9f"},
      {"U+00A0 and after are characters", "\xc2\xa0\xc3\xa9t\xc3\xa9", "\xc2\xa0\xc3\xa9t\xc3\xa9"},
      {"three and four bytes", "\xe2\x82\xac \xf0\x9f\x9a\xa4", "\xe2\x82\xac \xf0\x9f\x9a\xa4"},
      {"the last character", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
      // Bytes that are no character of UTF-8, each written.
      {"a lone CSI byte",
       "a\x9b"
       "2J",
       "a\\x9b2J"},
      {"a lone lead byte", "\xc3", "\\xc3"},
      {"a lead byte before ASCII", "\xc3(", "\\xc3("},
      {"a cut character of three", "\xe2\x82", "\\xe2\\x82"},
      {"a lead byte before a control", "\xe2\x1b", "\\xe2\\x1b"},
      {"an overlong ESC", "\xc1\x9b", "\\xc1\\x9b"},
      {"an overlong slash", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"an overlong of four", "\xf0\x8f\xbf\xbf", "\\xf0\\x8f\\xbf\\xbf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"bytes F5 to FF", "\xf5\xff", "\\xf5\\xff"},
      {"a CSI after a good character", "\xc3\xa9\x9b", "\xc3\xa9\\x9b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintableText(c.text), c.shown) << c.name;
  }
}

// Whatever the bytes, what is shown is UTF-8 of no control: every byte of 0x80 and over
// after a lead byte is its continuation.
TEST(PrintableText, EveryByteValueComesOutPrintable) {
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; second += 17) {
      const std::string text{static_cast<char>(first), static_cast<char>(second), 'x'};
      const std::string shown = PrintableText(text);
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto code = static_cast<unsigned char>(shown[i]);
        ASSERT_TRUE(code >= 0x20 && code != 0x7f) << first << " " << second;
        if (code == 0xc2 && i + 1 < shown.size()) {
          ASSERT_GE(static_cast<unsigned char>(shown[i + 1]), 0xa0) << first << " " << second;
        }
        if (code >= 0x80 && code < 0xc0) {
          ASSERT_GT(i, 0u);
          ASSERT_GE(static_cast<unsigned char>(shown[i - 1]), 0x80) << first << " " << second;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
