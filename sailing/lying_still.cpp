#include "sailing/lying_still.h"

#include "model/leg_status.h"
#include "model/play_mode.h"
#include "model/race_state.h"

namespace kelvane {

namespace {

bool LiesStill(const RaceState& st, int b) {
  const BoatState& yacht = st.boats[b];
  if (IsParked(yacht.legStatus)) return true;
  // The computer skipper sails a yacht of its own, and any yacht that has finished.
  if (!IsPlayerByMode(st, b) || IsComputerSteered(st, b)) return false;
  return yacht.sailPlan == 0 && yacht.speed == 0 && yacht.heelAngle == 0 &&
         yacht.helmQueue.empty() && yacht.trimQueue.empty();
}

}  // namespace

std::optional<StillYachts> YachtsLyingStill(const RaceState& st) {
  // Before the gun and at it, the marks are judged by the count-down too.
  if (!(st.raceClock > 0)) return std::nullopt;
  if (!LiesStill(st, 1) || !LiesStill(st, 2)) return std::nullopt;
  StillYachts still;
  still.playMode = st.playMode;
  for (int b = 1; b <= 2; ++b) {
    const BoatState& y = st.boats[b];
    still.yachts[b] = {y.posX,        y.posY,        y.heading,   y.legStatus,
                       y.rudderAngle, y.sailTension, y.turnSense, y.markTime};
  }
  return still;
}

}  // namespace kelvane
