#include "backends/web/web_answers.h"

#include <optional>

#include "app/answers.h"

namespace kelvane {

namespace {

std::string Problem(const std::string& name, const std::string& value, const std::string& why) {
  return "The address gives " + name + "=" + value + ": " + why +
         ". The question is asked instead.";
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

AddressAnswers ReadAddressAnswers(const std::vector<std::pair<std::string, std::string>>& params) {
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
      result.problems.push_back("The address gives " + name + "=" + value +
                                ", which is no answer of the game (seed, mode, length, "
                                "difficulty, instructions).");
    }
  }
  return result;
}

}  // namespace kelvane
