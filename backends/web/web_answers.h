// Answers to the start-up and option questions given in the page's address
// (?seed=&mode=&length=&difficulty=&instructions=no), checked by the command line's own checkers
// (flow/answers.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/game.h"

namespace kelvane {

struct AddressAnswers {
  GameAnswers answers;
  // One line for each value that cannot be taken; its question is asked instead.
  std::vector<std::string> problems;
};

using AddressParams = std::vector<std::pair<std::string, std::string>>;

// The address's pairs as the page hands them over: one line "name=value" each, the name and the
// value percent-encoded as a URI component (so a line end or a zero byte of either passes too).
// Decoded, in order.
AddressParams AddressParamsOfLines(std::string_view lines);

// Reads the address's name=value pairs (already decoded), in order; a later value of the same
// name replaces an earlier one. A name or value that holds control characters is quoted with
// them escaped.
AddressAnswers ReadAddressAnswers(const AddressParams& params);

}  // namespace kelvane
