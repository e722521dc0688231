// How far a yacht has got round the course: its legStatus, 10 x rounding phase + leg. The code
// stays the real the race state keeps; these name its values and read it, with the rounding of
// every whole-number code (halves away from zero, then a truncating MOD or \), so that -1 MOD 10
// is -1.
#pragma once

#include "platform/numbers.h"

namespace kelvane {

// The legs: leg 1 begins at the start, leg L (1..6) ends at mark L (the sixth at the finish),
// and leg 7 is the yacht across the finish. markTime is kept by the same numbers.
inline constexpr int kFirstLeg = 1;
inline constexpr int kLastLeg = 6;
inline constexpr int kFinishedLeg = 7;

// The codes that are no leg under way.
inline constexpr int kEarlyStartStatus = -1;     // over the line before the gun: back behind it
inline constexpr int kBeforeStartStatus = 0;     // behind the line, not yet started
inline constexpr int kFinishedStatus = 7;        // just across the finish line
inline constexpr int kClearOfFinishStatus = 17;  // finished and past the finish area
inline constexpr int kParkedStatus = 27;         // finished and stopped: the race loop skips it

// The code of leg `leg` in rounding phase `phase` (0..2) of the mark that ends it.
constexpr int LegStatusCode(int leg, int phase = 0) {
  return 10 * phase + leg;
}

// The leg, legStatus MOD 10: -1 an early start, 0 before the start, 1..6, 7 finished.
inline int LegOf(float legStatus) {
  return static_cast<int>(Mod(legStatus, 10));
}
// The rounding phase, legStatus \ 10.
inline int RoundingPhaseOf(float legStatus) {
  return static_cast<int>(IntDiv(legStatus, 10));
}

inline bool IsEarlyStart(float legStatus) {
  return legStatus < 0;
}
inline bool IsBeforeStart(float legStatus) {
  return legStatus == kBeforeStartStatus;
}
// Across the start line after the gun: on a leg, or finished.
inline bool HasStarted(float legStatus) {
  return LegOf(legStatus) > 0;
}
// Across the finish line (7, 17 or 27).
inline bool HasFinished(float legStatus) {
  return LegOf(legStatus) == kFinishedLeg;
}
inline bool IsClearOfFinish(float legStatus) {
  return legStatus == kClearOfFinishStatus;
}
inline bool IsParked(float legStatus) {
  return legStatus == kParkedStatus;
}
// The marks rounded, as the markers line counts them: the leg less one.
inline int MarksRounded(float legStatus) {
  return LegOf(legStatus) - 1;
}

// Where a yacht stands in the race.
enum class RaceStage {
  kBeforeStart,  // behind the line: cross it once the gun has gone
  kEarlyStart,   // crossed before the gun: back behind the line
  kRacing,       // on legs 1..5, sailing for a mark
  kLastLeg,      // round the first buoy once more, which is the finish
  kFinished,     // across the finish
  kParked,       // finished and stopped
};

inline RaceStage StageOf(float legStatus) {
  if (IsParked(legStatus)) return RaceStage::kParked;
  if (IsEarlyStart(legStatus)) return RaceStage::kEarlyStart;
  const int leg = LegOf(legStatus);
  if (leg == 0) return RaceStage::kBeforeStart;
  if (leg == kFinishedLeg) return RaceStage::kFinished;
  if (leg == kLastLeg) return RaceStage::kLastLeg;
  return RaceStage::kRacing;
}

}  // namespace kelvane
