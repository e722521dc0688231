#include "sailing/waypoints.h"

#include <cmath>

#include "screen/game.h"
#include "model/angles.h"
#include "platform/elementary.h"
#include "platform/numbers.h"

namespace kelvane {
namespace {

struct Point {
  float x;
  float y;
};

// The waypoints round each buoy, so that a yacht following them leaves the buoy on its left.
// Returns false for a leg state that has no waypoint of its own.
bool TableWaypoint(float legStatus, Point& out) {
  if (legStatus != std::floor(legStatus)) return false;
  switch (static_cast<long>(legStatus)) {
    case 1:
      out = {360, 110};
      return true;
    case 11:
      out = {360, 90};
      return true;
    case 21:
      out = {330, 90};
      return true;
    case 2:
      out = {160, 90};
      return true;
    case 12:
      out = {140, 90};
      return true;
    case 22:
      out = {140, 110};
      return true;
    case 3:
      out = {140, 290};
      return true;
    case 13:
      out = {140, 310};
      return true;
    case 23:
      out = {160, 310};
      return true;
    case 4:
      out = {360, 110};
      return true;
    case 14:
      out = {360, 90};
      return true;
    case 24:
      out = {340, 90};
      return true;
    case 5:
      out = {140, 290};
      return true;
    case 15:
      out = {140, 310};
      return true;
    case 25:
      out = {160, 310};
      return true;
    case 6:
      out = {360, 110};
      return true;
    case 16:
      out = {360, 90};
      return true;
    case 7:
      out = {360, 0};
      return true;  // the finish: straight up to the top edge
    default:
      return false;
  }
}

// Before the gun: keep clear of the middle of the line early on, then hover just below it and
// leave for the first mark when the time left is just enough to reach the line.
Point PreStartWaypoint(const RaceState& st, const BoatState& yacht) {
  const float s = yacht.speed;
  const float x = yacht.posX;
  const float y = yacht.posY;
  const Point firstMark{360, 110};
  // Nearly at the east end of the line: go straight for the first mark.
  const bool nearEastEnd = s != 0 && (1.944012f * (500 - x) - 19.44012f) / (st.timeScale * s) < 4;
  if (!nearEastEnd && st.raceClock <= 0.5f * st.clockAtSetup && std::fabs(x - 350) <= 100) {
    return {350 + 150 * Sign(x - 350), 340};
  }
  if (st.raceClock >= 0 || s <= 0) return firstMark;
  // Passes for the bow to climb to y = 300 close-hauled, at Pi/4 off the vertical.
  const float rise = Sin(0.25f * kPi);
  const float needed =
      std::floor((1.944012f * (y - 10 * rise) - 583.2037f) / (st.timeScale * s * rise));
  if (std::fabs(st.raceClock) >= needed) return {350, 300 - 5 * Sign(350 - x)};
  return firstMark;
}

}  // namespace

void UpdateWaypoint(Game& g) {
  RaceState& st = g.st;
  const int b = st.B();
  BoatState& yacht = st.boats[b];
  const float x = yacht.posX;
  const float y = yacht.posY;

  Point target{};
  if (yacht.legStatus < 0) {
    target = {x, 380};  // back below the start line to start again
  } else if (yacht.legStatus == 17) {
    // Finished: the yacht stops and lowers its sails.
    SetLegStatus(g, b, 27);
    yacht.sailTension = 0.125f * kPi;
    yacht.speed = 0;
    yacht.sailPlan = 0;
    yacht.rudderAngle = 0;
    yacht.heelAngle = 0;
    return;
  } else if (!TableWaypoint(yacht.legStatus, target)) {
    target = PreStartWaypoint(st, yacht);
  }

  // The vector from the bow to the waypoint, y up.
  const SineCosine bow = SinCos(yacht.heading);
  st.pointBX = (target.x - x) - 10 * bow.cosine;
  st.pointBY = y + (-target.y - 10 * bow.sine);
  const Polar p = VectorToPolar(st.pointBX, st.pointBY);
  st.polarRadius = p.radius;
  st.polarAngle = p.angle;

  const float s = yacht.speed;
  st.passesToWaypoint = s != 0 ? 1.944012f * st.polarRadius / (st.timeScale * s) : 100.0f;
}

}  // namespace kelvane
