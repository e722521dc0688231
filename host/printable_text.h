// Outside text (an argument, a token of a key script, a value of a trace) quoted in a message of
// one line: every control character, and every byte that is not part of a character of UTF-8,
// is written as \xNN, so a message can never break its line or send the terminal a control
// sequence. The controls are those of 7 bits (below 0x20, and 0x7f) and those of 8 bits
// (U+0080 to U+009F, which a terminal takes as ESC and a letter: U+009B begins a control
// sequence as ESC [ does); each byte of such a character is written, so that the message shows
// what the text held. Other characters of UTF-8 stay as they are.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace kelvane {

namespace printable_text {

// The length of the character of UTF-8 that begins at text[at], or 0 when the bytes there are
// none: a lone continuation byte, a lead byte without its continuations, an encoding longer
// than its character needs, a surrogate or a code beyond U+10FFFF.
inline std::size_t CharacterLength(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the byte after the lead
  unsigned char high = 0xbf;
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // shorter forms of U+0000..U+07FF
    if (lead == 0xed) high = 0x9f;  // the surrogates U+D800..U+DFFF
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;   // shorter forms of U+0000..U+FFFF
    if (lead == 0xf4) high = 0x8f;  // beyond U+10FFFF
  } else {
    return 0;  // a continuation byte, C0, C1 or F5..FF
  }
  if (text.size() - at < length) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) return 0;
  }
  return length;
}

inline bool IsControl(const std::string& text, std::size_t at, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (length == 1) return lead < 0x20 || lead == 0x7f;
  // U+0080..U+009F: C2 80..C2 9F.
  return length == 2 && lead == 0xc2 && static_cast<unsigned char>(text[at + 1]) <= 0x9f;
}

inline void AppendEscaped(std::string& out, unsigned char code) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
  out += escaped;
}

}  // namespace printable_text

inline std::string PrintableText(const std::string& text) {
  using namespace printable_text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharacterLength(text, at);
    if (length == 0) {
      AppendEscaped(out, static_cast<unsigned char>(text[at]));
      ++at;
      continue;
    }
    if (IsControl(text, at, length)) {
      for (std::size_t i = 0; i < length; ++i) {
        AppendEscaped(out, static_cast<unsigned char>(text[at + i]));
      }
    } else {
      out.append(text, at, length);
    }
    at += length;
  }
  return out;
}

}  // namespace kelvane
