#include "rules/course.h"

#include <cmath>

#include "model/angles.h"
#include "model/leg_status.h"
#include "model/race_state.h"
#include "platform/elementary.h"

namespace kelvane {

CoursePoint PointAhead(const BoatState& boat, float ahead) {
  const SineCosine h = SinCos(boat.heading);
  return {boat.posX + ahead * h.cosine, boat.posY - ahead * h.sine};
}

CoursePoint SternPoint(const BoatState& boat) {
  // A heading that is not a finite number gives no point at all, as it does ahead.
  if (!std::isfinite(boat.heading)) return PointAhead(boat, 0);
  return {boat.posX, boat.posY};
}

// Before the start (leg 0 or the -1 of an early starter) the bearing is taken on the west end
// of the start line.
bool MarkBearingTarget(int leg, CoursePoint& buoy) {
  switch (leg) {
    case 1:
    case 4:
    case 6:
      buoy = kBuoy1;
      return true;
    case 2:
      buoy = kBuoy2;
      return true;
    case 3:
    case 5:
      buoy = kBuoy3;
      return true;
    case 7:
      return false;
    default:
      buoy = kBuoy3;
      return leg <= 0;
  }
}

bool CourseCrossing(const BoatState& one, const BoatState& two, CoursePoint& at) {
  const float tan1 = Tan(one.heading);
  const float tan2 = Tan(two.heading);
  if (tan1 == tan2) return false;  // parallel courses never cross
  const float x = (two.posX * tan2 - one.posX * tan1 + two.posY - one.posY) / (tan2 - tan1);
  const float y = one.posY - tan1 * (x - one.posX);
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  at = {x, y};
  return true;
}

Sighting SightFromStern(RaceState& st, int i, CoursePoint point) {
  const BoatState& yacht = st.boats[i];
  st.pointBX = point.x - yacht.posX;
  st.pointBY = yacht.posY - point.y;
  const Polar p = VectorToPolar(st.pointBX, st.pointBY);
  st.polarAngle = p.angle;
  st.polarRadius = p.radius;
  st.workAngle = NormaliseAngle(yacht.heading - p.angle);
  return {p.radius, std::fabs(st.workAngle) <= kPi * 0.5f};
}

CoursePoint FilledBuoy(int leg) {
  switch (leg) {
    case 2:
      return kBuoy2;
    case 3:
    case 5:
      return kBuoy3;
    default:
      return kBuoy1;
  }
}

// On the last leg the finishing buoy stays filled.
bool HollowBuoyAtTurnEnd(int leg, CoursePoint& buoy) {
  if (leg == 6) return false;
  buoy = FilledBuoy(leg);
  return true;
}

bool BuoyJustRounded(int leg, CoursePoint& buoy) {
  switch (leg) {
    case 2:
    case 5:
    case 7:
      buoy = kBuoy1;
      return true;
    case 3:
      buoy = kBuoy2;
      return true;
    case 4:
    case 6:
      buoy = kBuoy3;
      return true;
    default:
      return false;
  }
}

float MarkBearing(RaceState& st) {
  const BoatState& yacht = st.Current();
  CoursePoint buoy;
  if (!MarkBearingTarget(LegOf(yacht.legStatus), buoy)) return 0;
  st.pointBX = buoy.x - st.markRefX;
  st.pointBY = st.markRefY - buoy.y;  // up the screen is positive
  const Polar p = VectorToPolar(st.pointBX, st.pointBY);
  st.polarAngle = p.angle;
  st.polarRadius = p.radius;
  st.workAngle = NormaliseAngle(st.polarAngle - yacht.heading);
  return st.workAngle;
}

}  // namespace kelvane
