/*
 * Turns the accepted spellings of a code into one written form: CodeOf drops dashes and raises
 * case, and CodeText puts the dashes back.
 */
#include "net/match_code.h"

namespace kelvane::net {

std::optional<std::string> CodeOf(std::string_view typed) {
  const bool dashed = typed.size() == kCodeTextSize;
  if (!dashed && typed.size() != kCodeLetters) return std::nullopt;
  std::string letters;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    char c = typed[i];
    // Groups of four put the dashes of 14 characters at indexes 4 and 9; a dash there is checked
    // and left out of `letters`.
    if (dashed && i % (kCodeGroup + 1) == kCodeGroup) {
      if (c != '-') return std::nullopt;
      continue;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (kCodeAlphabet.find(c) == std::string_view::npos) return std::nullopt;
    letters.push_back(c);
  }
  return CodeText(letters);
}

std::string CodeText(std::string_view letters) {
  std::string text;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (i > 0 && i % kCodeGroup == 0) text.push_back('-');
    text.push_back(letters[i]);
  }
  return text;
}

}  // namespace kelvane::net
