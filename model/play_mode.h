// Who steers each yacht, by the way of play (playMode: 0 a player sails boat 1 against the
// computer, 1 the computer sails both, 2 two players).
#pragma once

namespace kelvane {

struct RaceState;

// A player steers yacht b by the way of play (finished or not) ...
bool IsPlayerByMode(const RaceState& st, int b);
// ... and the computer skipper takes its turn: computer by the way of play, or finished.
bool IsComputerSteered(const RaceState& st, int b);

}  // namespace kelvane
