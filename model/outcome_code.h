// How a match was decided: its outcomeCode, 10 x reason + winning yacht, handed from the end of
// a race (or an incident) to the race end. Kept in a real like every code of the race state;
// read with the rounding of every whole-number code.
#pragma once

#include "platform/numbers.h"

namespace kelvane {

enum class OutcomeReason : int {
  kFinished = 0,          // both yachts finished: the smaller finishing count wins
  kCollisionProtest = 1,  // the yachts collided and the protest was judged
  kBoundaryProtest = 2,   // the other yacht ran off the course
  kOtherCapsized = 3,     // the other yacht tipped over
};

// The code of a match won by yacht `winner` (1 or 2) for `reason`.
inline float OutcomeCode(OutcomeReason reason, int winner) {
  return static_cast<float>(10 * static_cast<int>(reason) + winner);
}

// The winning yacht, outcomeCode MOD 10.
inline int WinnerOf(float outcomeCode) {
  return static_cast<int>(Mod(outcomeCode, 10));
}
// The reason, outcomeCode \ 10.
inline OutcomeReason ReasonOf(float outcomeCode) {
  return static_cast<OutcomeReason>(IntDiv(outcomeCode, 10));
}

}  // namespace kelvane
