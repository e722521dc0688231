#include "sailing/waypoints.h"

#include <array>
#include <cmath>

#include "model/angles.h"
#include "model/leg_status.h"
#include "model/race.h"
#include "platform/elementary.h"
#include "platform/numbers.h"

namespace kelvane {
namespace {

struct Point {
  float x;
  float y;
};

// The waypoints round each buoy by leg and rounding phase, so that a yacht following them leaves
// the buoy on its left; the finish (leg 7) has one, straight up to the top edge.
struct LegWaypoints {
  int phases;  // the rounding phases that have a waypoint: 0 .. phases - 1
  std::array<Point, 3> byPhase;
};
constexpr std::array<LegWaypoints, kFinishedLeg + 1> kLegWaypoints{{
    {0, {}},                                      // before the start: none of the table
    {3, {{{360, 110}, {360, 90}, {330, 90}}}},    // leg 1 round Buoy1
    {3, {{{160, 90}, {140, 90}, {140, 110}}}},    // leg 2 round Buoy2
    {3, {{{140, 290}, {140, 310}, {160, 310}}}},  // leg 3 round Buoy3
    {3, {{{360, 110}, {360, 90}, {340, 90}}}},    // leg 4 round Buoy1
    {3, {{{140, 290}, {140, 310}, {160, 310}}}},  // leg 5 round Buoy3
    {2, {{{360, 110}, {360, 90}}}},               // leg 6 up the east side of Buoy1
    {1, {{{360, 0}}}},                            // finished: on up to the top edge
}};

// Returns false for a leg status that has no waypoint of its own.
bool TableWaypoint(float legStatus, Point& out) {
  if (legStatus != std::floor(legStatus) || legStatus < kFirstLeg) return false;
  const int leg = LegOf(legStatus);
  const int phase = RoundingPhaseOf(legStatus);
  if (leg < kFirstLeg || leg > kFinishedLeg || phase >= kLegWaypoints[leg].phases) return false;
  out = kLegWaypoints[leg].byPhase[phase];
  return true;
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

void UpdateWaypoint(Race& race) {
  RaceState& st = race.st;
  const int b = st.B();
  BoatState& yacht = st.boats[b];
  const float x = yacht.posX;
  const float y = yacht.posY;

  Point target{};
  if (IsEarlyStart(yacht.legStatus)) {
    target = {x, 380};  // back below the start line to start again
  } else if (IsClearOfFinish(yacht.legStatus)) {
    // Finished: the yacht stops and lowers its sails.
    SetLegStatus(race, b, kParkedStatus);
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
