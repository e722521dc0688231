// Where a game stands, for the end of its recording.
#pragma once

namespace kelvane {

// The last thing the game took (a key, a look without one, the clock; in a race a look at the
// keyboard, a key or the beginning of a pass), and how many times it has waited since.
struct GamePlace {
  bool inRace = false;
  int raceClock = 0;          // the pass under way, in a race
  int look = 0;               // the look of that pass (0: the pass has just begun)
  bool afterRaceKey = false;  // the last thing taken was a key at that look
  int waits = 0;              // calls to wait, take events or ask for a key since then
  bool inWait = false;        // the game ended during the last of those calls
};

}  // namespace kelvane
