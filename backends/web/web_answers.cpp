#include "backends/web/web_answers.h"

#include "app/command_line.h"

namespace kelvane {

namespace {

// The command line's own message for a bad value, without its pointer to --help.
std::string Reason(const CommandLineError& error) {
  std::string text = error.what();
  const std::string help = " (see --help)";
  if (text.size() >= help.size() &&
      text.compare(text.size() - help.size(), help.size(), help) == 0) {
    text.erase(text.size() - help.size());
  }
  if (text.rfind("--", 0) == 0) text.erase(0, 2);
  return text;
}

std::string Problem(const std::string& name, const std::string& value, const std::string& why) {
  return "The address gives " + name + "=" + value + ": " + why +
         ". The question is asked instead.";
}

}  // namespace

AddressAnswers ReadAddressAnswers(const std::vector<std::pair<std::string, std::string>>& params) {
  AddressAnswers result;
  GameAnswers& a = result.answers;
  for (const auto& [name, value] : params) {
    if (name == "instructions") {
      if (value == "no") {
        a.noInstructions = true;
      } else {
        a.noInstructions = false;
        result.problems.push_back(Problem(name, value, "instructions can only be \"no\""));
      }
      continue;
    }
    if (name != "seed" && name != "mode" && name != "length" && name != "difficulty") {
      result.problems.push_back("The address gives " + name + "=" + value +
                                ", which is no answer of the game (seed, mode, length, "
                                "difficulty, instructions).");
      continue;
    }
    try {
      const CommandLine cl = ParseCommandLine({"--" + name, value});
      if (name == "seed") a.seed = cl.answers.seed;
      if (name == "mode") a.mode = cl.answers.mode;
      if (name == "length") a.length = cl.answers.length;
      if (name == "difficulty") a.difficulty = cl.answers.difficulty;
    } catch (const CommandLineError& error) {
      if (name == "seed") a.seed.reset();
      if (name == "mode") a.mode.reset();
      if (name == "length") a.length.reset();
      if (name == "difficulty") a.difficulty.reset();
      result.problems.push_back(Problem(name, value, Reason(error)));
    }
  }
  return result;
}

}  // namespace kelvane
