/*
 * Reads the way of play as a whole number and tells who steers. A finished player's yacht answers
 * yes to both questions.
 */
#include "model/play_mode.h"

#include "model/leg_status.h"
#include "model/race_state.h"
#include "platform/numbers.h"

namespace kelvane {

bool IsPlayerByMode(const RaceState& st, int b) {
  const long mode = RoundNearest(st.playMode);
  return (mode == 0 && b == 1) || mode == 2;
}

bool IsComputerSteered(const RaceState& st, int b) {
  const long mode = RoundNearest(st.playMode);
  return (mode == 0 && b == 2) || mode == 1 || HasFinished(st.boats[b].legStatus);
}

}  // namespace kelvane
