// The fixed course: the legs that visit its buoys, the yacht's reference points and the side on
// which the buoy of the present leg lies.
#pragma once

#include "model/course_layout.h"

namespace kelvane {

struct BoatState;
struct RaceState;

// Points `ahead` course units ahead of the stern along the heading: 0 stern, 5 mid, 10 bow.
CoursePoint PointAhead(const BoatState& boat, float ahead);
// The stern: where PointAhead(b, 0) lands but for the sign of a zero coordinate (which no
// distance between points tells apart), without working out the heading's sine and cosine.
CoursePoint SternPoint(const BoatState& b);
inline CoursePoint MidPoint(const BoatState& b) {
  return PointAhead(b, 5);
}
inline CoursePoint BowPoint(const BoatState& b) {
  return PointAhead(b, 10);
}

// Where the course lines through the two yachts' sterns cross. False when the courses are
// parallel (equal tangents of the headings) or the point cannot be computed.
bool CourseCrossing(const BoatState& one, const BoatState& two, CoursePoint& at);

// Distance to `point` from yacht i's stern and whether it lies ahead (within Pi/2 of the
// heading). Leaves the vector in pointBX/pointBY, polarAngle/polarRadius as VectorToPolar gives
// them, and the heading minus the bearing, normalised, in workAngle.
struct Sighting {
  float distance = 0;
  bool ahead = false;
};
Sighting SightFromStern(RaceState& st, int i, CoursePoint point);

// The course table, by leg (legStatus MOD 10; negative legs use the row of leg 0). Each returns
// false when the table has no buoy there.
bool MarkBearingTarget(int leg, CoursePoint& buoy);    // the buoy MarkBearing aims at
CoursePoint FilledBuoy(int leg);                       // filled at the start of a turn
bool HollowBuoyAtTurnEnd(int leg, CoursePoint& buoy);  // drawn hollow at the end of a turn
bool BuoyJustRounded(int leg, CoursePoint& buoy);      // drawn hollow when the leg begins

// Relative bearing (-Pi..Pi) of the present leg's buoy from (markRefX, markRefY) for yacht
// st.boat, also left in workAngle; polarAngle, polarRadius, pointBX, pointBY as VectorToPolar
// leaves them. On leg 7 nothing changes and 0 is returned.
float MarkBearing(RaceState& st);

}  // namespace kelvane
