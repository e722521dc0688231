#include "flow/race_limit.h"

#include <optional>

#include "screen/game.h"

namespace kelvane {

namespace {

// Whether a race clock of `clock` counts no further.
bool ClockAtItsEnd(float clock) {
  const float next = clock + 1.0f;
  return next == clock;
}

}  // namespace

bool RaceGoesNoFurther(Game& g) {
  if (ClockAtItsEnd(g.st.raceClock)) return true;
  // A run given a pass limit is bounded by it, and plays every pass up to it.
  if (g.maxPasses) return false;
  std::optional<StillYachts> still = YachtsLyingStill(g.st);
  if (still && !(g.noKeyToCome && g.noKeyToCome())) still.reset();
  const bool asBefore = still && still == g.stillAtLastPass;
  g.stillAtLastPass = still;
  return asBefore;
}

std::string RaceLimitText(int raceClock) {
  const std::string pass = "race pass " + std::to_string(raceClock);
  if (ClockAtItsEnd(static_cast<float>(raceClock))) {
    return "the race clock counts no further than " + pass + " (single precision): the race " +
           "ends there, without a result";
  }
  return "nothing can change the race from " + pass +
         " on (no key is left for it and no yacht a player sails can move again): the race " +
         "ends there, without a result";
}

}  // namespace kelvane
