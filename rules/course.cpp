#include "rules/course.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
CoursePoint PointAhead(const BoatState& boat, float ahead) { (void)boat; (void)ahead; return {}; }
bool MarkBearingTarget(int leg, CoursePoint& buoy) { (void)leg; (void)buoy; return false; }
CoursePoint FilledBuoy(int leg) { (void)leg; return {}; }
bool HollowBuoyAtTurnEnd(int leg, CoursePoint& buoy) { (void)leg; (void)buoy; return false; }
bool BuoyJustRounded(int leg, CoursePoint& buoy) { (void)leg; (void)buoy; return false; }
float MarkBearing(Game& g) { (void)g; return 0; }

}  // namespace kelvane
