#include "backends/web/web_answers.h"

#include <optional>

#include "flow/answers.h"
#include "host/printable_text.h"

namespace kelvane {

namespace {

// "name=value" as a problem line quotes it: a control character (a zero byte among them, which
// would end the line on its way to the page) written as \xNN.
std::string Given(const std::string& name, const std::string& value) {
  return PrintableText(name) + "=" + PrintableText(value);
}

std::string Problem(const std::string& name, const std::string& value, const std::string& why) {
  return "The address gives " + Given(name, value) + ": " + why +
         ". The question is asked instead.";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A URI component with each %XX made its byte again (a "%" without two hex digits stays).
std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexDigit(text[i + 1]);
      const int lo = HexDigit(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The answer `check` makes of `value`; a value it refuses leaves the answer unset (its question
// is asked) and says why.
template <typename T, typename Check>
void Take(std::optional<T>& answer, const Check& check, const std::string& name,
          const std::string& value, std::vector<std::string>& problems) {
  try {
    answer = check(value);
  } catch (const AnswerError& error) {
    answer.reset();
    problems.push_back(Problem(name, value, error.what()));
  }
}

}  // namespace

AddressParams AddressParamsOfLines(std::string_view lines) {
  AddressParams params;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) end = lines.size();
    const std::string_view line = lines.substr(start, end - start);
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos) {
      params.emplace_back(Decoded(line.substr(0, eq)), Decoded(line.substr(eq + 1)));
    }
    start = end + 1;
  }
  return params;
}

AddressAnswers ReadAddressAnswers(const AddressParams& params) {
  AddressAnswers result;
  GameAnswers& a = result.answers;
  for (const auto& [name, value] : params) {
    if (name == "seed") {
      Take(a.seed, SeedAnswer, name, value, result.problems);
    } else if (name == "mode") {
      Take(a.mode, ModeAnswer, name, value, result.problems);
    } else if (name == "length") {
      Take(a.length, LengthAnswer, name, value, result.problems);
    } else if (name == "difficulty") {
      Take(a.difficulty, DifficultyAnswer, name, value, result.problems);
    } else if (name == "instructions") {
      // The command line's --no-instructions takes no value; the address writes it
      // instructions=no and takes nothing else.
      a.noInstructions = value == "no";
      if (!a.noInstructions) {
        result.problems.push_back(Problem(name, value, "instructions can only be \"no\""));
      }
    } else {
      result.problems.push_back("The address gives " + Given(name, value) +
                                ", which is no answer of the game (seed, mode, length, "
                                "difficulty, instructions).");
    }
  }
  return result;
}

}  // namespace kelvane
