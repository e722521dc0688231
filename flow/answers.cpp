/*
 * Checks answers given in advance and turns them into the values the game takes. Mode, length and
 * difficulty share one range-checked integer parser; the seed stays text and is tested only for
 * length and form. A refusal leaves as an AnswerError.
 */
#include "flow/answers.h"

#include <charconv>

#include "host/printable_text.h"
#include "platform/number_format.h"

namespace kelvane {

namespace {

[[noreturn]] void Refuse(const std::string& message) {
  throw AnswerError(message);
}

}  // namespace

int WholeNumberIn(const std::string& name, const std::string& text, int low, int high) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Overflow shows in ec; leftover characters, as in "7x", leave ptr short of the end.
  if (text.empty() || ec != std::errc() || ptr != end) {
    Refuse(name + " needs a whole number, not \"" + PrintableText(text) + "\"");
  }
  if (value < low || value > high) {
    // The text can go in unquoted here: having parsed whole, it holds only digits and perhaps a
    // minus.
    Refuse(name + " must be " + std::to_string(low) + ".." + std::to_string(high) + ", not " +
           text);
  }
  return static_cast<int>(value);
}

std::string SeedAnswer(const std::string& text) {
  constexpr std::size_t kLongestLine = 255;
  if (text.size() > kLongestLine) {
    Refuse("seed takes at most 255 characters, as the seed question does");
  }
  if (!IsNumberWrittenOut(text)) {
    Refuse("seed needs a number written out (digits, a point, an exponent), not \"" +
           PrintableText(text) + "\"");
  }
  return text;
}

int ModeAnswer(const std::string& text) {
  return WholeNumberIn("mode", text, 1, 3);
}

int LengthAnswer(const std::string& text) {
  return WholeNumberIn("length", text, 0, 9);
}

int DifficultyAnswer(const std::string& text) {
  return WholeNumberIn("difficulty", text, 0, 9);
}

}  // namespace kelvane
