// The skipper's guide as lines of text: the facts of the race, the player's yacht first, and
// the events that came about between two sets of facts.
#pragma once

#include <string>
#include <vector>

#include "guide/guide_facts.h"

namespace kelvane {

// The guide's lines for `facts`, ending with the `events` given (oldest first).
std::vector<std::string> GuideLines(const GuideFacts& facts,
                                    const std::vector<std::string>& events);

// What happened between `before` and `after`: starts, early starts and returns, roundings,
// finishes and a change of the way of play, in that order.
std::vector<std::string> EventsBetween(const GuideFacts& before, const GuideFacts& after);

// "against the computer", "watch", "two players".
std::string WayOfPlayName(int playMode);

}  // namespace kelvane
