// The code a match is met by at a server: 12 letters in three groups of four, "ABCD-EFGH-JKLM",
// from an alphabet without the letters that look like digits or like each other (B I L O S Z),
// short enough to read out. A code is taken in either case, with or without its dashes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvane::net {

// The letters of a code, 20 of them: a code has 20^12 (about 4 * 10^15) values.
inline constexpr std::string_view kCodeAlphabet = "ACDEFGHJKMNPQRTUVWXY";
inline constexpr std::size_t kCodeLetters = 12;
inline constexpr std::size_t kCodeGroup = 4;
// "ABCD-EFGH-JKLM": the letters and two dashes.
inline constexpr std::size_t kCodeTextSize = kCodeLetters + kCodeLetters / kCodeGroup - 1;

// The code in `typed` in its written form ("abcdefghjkmn" or "ABCD-efgh-JKMN" give
// "ABCD-EFGH-JKMN"), or nothing when it is not one: another length, a letter not of the
// alphabet, dashes elsewhere than between the groups.
std::optional<std::string> CodeOf(std::string_view typed);

// The written form of 12 letters of the alphabet.
std::string CodeText(std::string_view letters);

}  // namespace kelvane::net
