// Where a race can go no further, so that a run ends there (status 3, as at --max-passes)
// instead of going on for ever: its clock, kept in single precision, counts no further
// (16,777,216 + 1 is 16,777,216), or no key can come any more and no yacht can move again
// (sailing/lying_still.h).
#pragma once

#include <string>

namespace kelvane {

struct Game;

// At the beginning of a race pass: true where the race can go no further. The clock plus one
// is the clock; or, in a run without a pass limit (which plays every pass up to its limit), at
// this pass and the one before no key could come (Game::noKeyToCome) and both yachts lay
// still, as they lie now: nothing of the race changed in that pass, and so none will.
bool RaceGoesNoFurther(Game& g);

// The line that says why a run ended at race clock `raceClock`, where the race went no further.
std::string RaceLimitText(int raceClock);

}  // namespace kelvane
