// Outside text (an argument, a token of a key script) quoted in a message of one line: every
// control character is written as \xNN, so a message can never break its line or send the
// terminal a control sequence.
#pragma once

#include <cstdio>
#include <string>

namespace kelvane {

inline std::string PrintableText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace kelvane
