#include "sailing/wind.h"

#include <cmath>
#include <string>

#include "model/angles.h"
#include "model/race.h"
#include "platform/elementary.h"
#include "platform/numbers.h"

namespace kelvane {
namespace {

void DrawArrow(Race& race, int colour) {
  race.st.drawColour = static_cast<float>(colour);
  race.seam.DrawWindArrow(colour);
}

// A yacht's shadow starts at its mid-point, 5 units ahead of the stern.
CoursePoint MidPointOf(const BoatState& yacht) {
  const SineCosine h = SinCos(yacht.heading);
  return {yacht.posX + 5 * h.cosine, yacht.posY - 5 * h.sine};
}

}  // namespace

ShadowWedge ShadowWedgeAngles(float wind) {
  return {NormaliseAnglePositive(wind - kPi * 0.0625f),
          NormaliseAnglePositive(kPi * 0.0625f + wind)};
}

const std::string& WindShadowMessage(RaceState& st, int b) {
  std::string& message = st.lineText;
  message.clear();  // appended: GCC 12 takes an assign for an overlapping copy
  message += ' ';
  message += st.boats[b].boatName;
  message += " is in ";
  message.append(st.boats[3 - b].boatName).append("'s Wind Shadow ");
  if (message.size() < 62) message.append(62 - message.size(), ' ');
  return message;
}

void UpdateWind(Race& race) {
  RaceState& st = race.st;
  if (st.windShift != 0) DrawArrow(race, 0);
  // From the gun on, every tenth pass starts a run of three shifts, all the same way.
  if (st.raceClock >= 0 && std::floor(st.raceClock / 10) == st.raceClock / 10) {
    DrawArrow(race, 0);
    st.windShift = 3;
    if (race.seam.Random() < 0.5f) st.windShift = -3;
  }
  float r = race.seam.Random();
  st.windDirection = NormaliseAngle(r * Sign(st.windShift) * kPi * 0.0625f + st.windDirection);
  st.windShift = Sign(st.windShift) * (std::fabs(st.windShift) - 1);

  r = race.seam.Random();
  st.windSpeed = r * 2 + st.windSpeed - 1;
  if (st.windSpeed < 15) {
    st.windSpeed = 15;
  } else if (st.windSpeed > 20) {
    st.windSpeed = 20;
  }
  DrawArrow(race, 1);
}

void CheckWindShadow(Race& race, float wind, float& apparentWind) {
  RaceState& st = race.st;
  const int b = st.B();
  const CoursePoint m1 = MidPointOf(st.boats[1]);
  const CoursePoint m2 = MidPointOf(st.boats[2]);

  // From yacht 2's mid-point to yacht 1's.
  const Polar between = VectorToPolar(m1.x - m2.x, m2.y - m1.y);
  if (between.radius > kShadowLength) return;

  // From the other yacht's mid-point to this one's, against the wind's direction.
  float bearing = between.angle;
  if (b == 2) bearing = bearing + kPi;
  bearing = NormaliseAngle(wind - bearing);
  if (std::fabs(bearing) > kPi * 0.0625f) return;

  apparentWind = 0;
  st.inWindShadow = 1;

  const ShadowWedge edges = ShadowWedgeAngles(wind);
  const CoursePoint centre = b == 1 ? m2 : m1;  // the shadowing yacht's
  race.seam.DrawWindShadow(centre, kShadowLength, edges, 1);

  race.seam.ShowTopLine(WindShadowMessage(st, b));
  race.seam.PlayTune(RaceTune::kWindShadow);
  race.seam.PauseThenShowMarkersLine();

  // The erasing may cut the course boundary and the yachts' outlines: draw them again.
  race.seam.DrawWindShadow(centre, kShadowLength, edges, 0);
  race.seam.ShowCourseBoundary();
  race.seam.DrawBothBoatMarkers();
}

}  // namespace kelvane
