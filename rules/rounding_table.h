// The rounding rules as data: for every race status, the moves of the bow point that change it.
//
// Every buoy is rounded turning left. For the buoy of a leg with its quadrants q1..q4 in the
// order a left-hand turn meets them: from phase 0 the bow in q1 gives phase 1 (in q2 with the
// buoy to port, phase 2); from phase 1 the bow in q2 gives phase 2, in q3 with the buoy to port
// the leg is done, and anywhere on the q3-q4 side drops back to phase 0; from phase 2 the bow
// in q3 finishes the leg (in q4 with the buoy to port as well) and anywhere on the q4-q1 side
// drops back to phase 1. The last leg ends at the finish where its phase 2 would begin.
#pragma once

#include <array>

#include "model/course_layout.h"

namespace kelvane::rounding {

// A test of one coordinate of the bow point against a line (north is the smaller y, east the
// larger x). All but kAtLeast are strict: a bow exactly on the line through a buoy is on
// neither side of it.
enum class Side { kAny, kLess, kGreater, kAtLeast };

enum class Action {
  kNone,
  kBackBehindLine,  // an early starter has returned behind the start line
  kPrematureStart,  // crossed the line before the gun
  kRecord,          // the start or a rounding
  kDrawFinishLine,  // the last leg begins: the finish line is drawn, then the rounding recorded
  kFinish,          // the finish fanfare, then the finish recorded
};

// The statuses are legStatus codes as the rule reads them, 10 x rounding phase + leg
// (model/leg_status.h): 11 is leg 1 in phase 1, -1 an early start, 17 clear of the finish.
struct Row {
  int legStatus;
  Side ySide;  // py against y
  float y;
  Side xSide;  // px against x
  float x;
  bool toPort;     // the buoy of the present leg must also lie to port
  bool beforeGun;  // raceClock must still be negative
  int newStatus;
  Action action;
  bool again;  // look the new status up at once with the same bow point
};

using enum Side;
using enum Action;

// Rows of one status are tried in this order; the first that holds is taken.
inline constexpr std::array kRows{
    // Before the start, and an early starter's return.
    Row{-1, kAtLeast, kStartLine.y, kAny, 0, false, false, 0, kBackBehindLine, false},
    Row{0, kLess, kStartLine.y, kAny, 0, false, true, -1, kPrematureStart, false},
    Row{0, kLess, kStartLine.y, kGreater, kStartLine.buoyX, false, false, 1, kRecord, false},
    Row{0, kLess, kStartLine.y, kLess, kStartLine.buoyX, true, false, 1, kRecord, false},
    // Leg 1 round Buoy1: SE, NE, NW, SW.
    Row{1, kGreater, kBuoy1.y, kGreater, kBuoy1.x, false, false, 11, kNone, false},
    Row{1, kLess, kBuoy1.y, kGreater, kBuoy1.x, true, false, 21, kNone, false},
    Row{11, kLess, kBuoy1.y, kGreater, kBuoy1.x, false, false, 21, kNone, false},
    Row{11, kLess, kBuoy1.y, kLess, kBuoy1.x, true, false, 2, kRecord, false},
    Row{11, kAny, 0, kLess, kBuoy1.x, false, false, 1, kNone, true},
    Row{21, kLess, kBuoy1.y, kLess, kBuoy1.x, false, false, 2, kRecord, false},
    Row{21, kGreater, kBuoy1.y, kLess, kBuoy1.x, true, false, 2, kRecord, false},
    Row{21, kGreater, kBuoy1.y, kAny, 0, false, false, 11, kNone, true},
    // Leg 2 round Buoy2: NE, NW, SW, SE.
    Row{2, kLess, kBuoy2.y, kGreater, kBuoy2.x, false, false, 12, kNone, false},
    Row{2, kLess, kBuoy2.y, kLess, kBuoy2.x, true, false, 22, kNone, false},
    Row{12, kLess, kBuoy2.y, kLess, kBuoy2.x, false, false, 22, kNone, false},
    Row{12, kGreater, kBuoy2.y, kLess, kBuoy2.x, true, false, 3, kRecord, false},
    Row{12, kGreater, kBuoy2.y, kAny, 0, false, false, 2, kNone, true},
    Row{22, kGreater, kBuoy2.y, kLess, kBuoy2.x, false, false, 3, kRecord, false},
    Row{22, kGreater, kBuoy2.y, kGreater, kBuoy2.x, true, false, 3, kRecord, false},
    Row{22, kAny, 0, kGreater, kBuoy2.x, false, false, 12, kNone, true},
    // Leg 3 round Buoy3: NW, SW, SE, NE.
    Row{3, kLess, kBuoy3.y, kLess, kBuoy3.x, false, false, 13, kNone, false},
    Row{3, kGreater, kBuoy3.y, kLess, kBuoy3.x, true, false, 23, kNone, false},
    Row{13, kGreater, kBuoy3.y, kLess, kBuoy3.x, false, false, 23, kNone, false},
    Row{13, kGreater, kBuoy3.y, kGreater, kBuoy3.x, true, false, 4, kRecord, false},
    Row{13, kAny, 0, kGreater, kBuoy3.x, false, false, 3, kNone, true},
    Row{23, kGreater, kBuoy3.y, kGreater, kBuoy3.x, false, false, 4, kRecord, false},
    Row{23, kLess, kBuoy3.y, kGreater, kBuoy3.x, true, false, 4, kRecord, false},
    Row{23, kLess, kBuoy3.y, kAny, 0, false, false, 13, kNone, true},
    // Leg 4 round Buoy1 again.
    Row{4, kGreater, kBuoy1.y, kGreater, kBuoy1.x, false, false, 14, kNone, false},
    Row{4, kLess, kBuoy1.y, kGreater, kBuoy1.x, true, false, 24, kNone, false},
    Row{14, kLess, kBuoy1.y, kGreater, kBuoy1.x, false, false, 24, kNone, false},
    Row{14, kLess, kBuoy1.y, kLess, kBuoy1.x, true, false, 5, kRecord, false},
    Row{14, kAny, 0, kLess, kBuoy1.x, false, false, 4, kNone, true},
    Row{24, kLess, kBuoy1.y, kLess, kBuoy1.x, false, false, 5, kRecord, false},
    Row{24, kGreater, kBuoy1.y, kLess, kBuoy1.x, true, false, 5, kRecord, false},
    Row{24, kGreater, kBuoy1.y, kAny, 0, false, false, 14, kNone, true},
    // Leg 5 round Buoy3 again; its end begins the last leg.
    Row{5, kLess, kBuoy3.y, kLess, kBuoy3.x, false, false, 15, kNone, false},
    Row{5, kGreater, kBuoy3.y, kLess, kBuoy3.x, true, false, 25, kNone, false},
    Row{15, kGreater, kBuoy3.y, kLess, kBuoy3.x, false, false, 25, kNone, false},
    Row{15, kGreater, kBuoy3.y, kGreater, kBuoy3.x, true, false, 6, kDrawFinishLine, false},
    Row{15, kAny, 0, kGreater, kBuoy3.x, false, false, 5, kNone, true},
    Row{25, kGreater, kBuoy3.y, kGreater, kBuoy3.x, false, false, 6, kDrawFinishLine, false},
    Row{25, kLess, kBuoy3.y, kGreater, kBuoy3.x, true, false, 6, kDrawFinishLine, false},
    Row{25, kLess, kBuoy3.y, kAny, 0, false, false, 15, kNone, true},
    // The last leg: up the east side of Buoy1 and across y = 100 to the finish.
    Row{6, kGreater, kFinishLine.y, kGreater, kFinishLine.buoyX, false, false, 16, kNone, false},
    Row{6, kLess, kFinishLine.y, kGreater, kFinishLine.buoyX, true, false, 7, kFinish, false},
    Row{16, kLess, kFinishLine.y, kGreater, kFinishLine.buoyX, false, false, 7, kFinish, false},
    Row{16, kLess, kFinishLine.y, kLess, kFinishLine.buoyX, true, false, 7, kFinish, false},
    Row{16, kAny, 0, kLess, kFinishLine.buoyX, false, false, 6, kNone, true},
    // Finished: clear of the finish once the bow is north of y = 50.
    Row{7, kLess, kClearOfFinishY, kAny, 0, false, false, 17, kNone, false},
};

}  // namespace kelvane::rounding
