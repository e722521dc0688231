// How a race ends from any depth of a yacht's turn.
#pragma once

namespace kelvane {

// The race is over and unwinds to the program's driver: both yachts finished (the race end
// picks the winner), or an incident decided the match with outcomeCode already set.
struct RaceOver {
  bool finished = false;
};

}  // namespace kelvane
