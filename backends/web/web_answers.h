// Answers to the start-up and option questions given in the page's address
// (?seed=&mode=&length=&difficulty=&instructions=no), checked by the command line's own checkers
// (app/answers.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "flow/game.h"

namespace kelvane {

struct AddressAnswers {
  GameAnswers answers;
  // One line for each value that cannot be taken; its question is asked instead.
  std::vector<std::string> problems;
};

// Reads the address's name=value pairs (already decoded), in order; a later value of the same
// name replaces an earlier one.
AddressAnswers ReadAddressAnswers(const std::vector<std::pair<std::string, std::string>>& params);

}  // namespace kelvane
