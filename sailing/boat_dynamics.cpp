#include "sailing/boat_dynamics.h"

#include <cmath>

#include "model/angles.h"
#include "model/leg_status.h"
#include "model/race.h"
#include "platform/elementary.h"
#include "platform/numbers.h"
#include "rules/incidents.h"
#include "rules/mark_rounding.h"
#include "sailing/waypoints.h"
#include "sailing/wind.h"

namespace kelvane {
namespace {

// Yachts the computer sails, by the way of play alone: boat 1 is the player's in mode 0, and
// both are in mode 2.
bool ComputerSteeredByMode(const RaceState& st, int b) {
  if (st.playMode == 0 && b == 1) return false;
  return st.playMode != 2;
}

}  // namespace

void SetBoomAngle(RaceState& st) {
  BoatState& yacht = st.Current();
  float m = yacht.sailTension;
  // Where the wind comes from, seen from the bow; positive over the left side.
  const float d = NormaliseAngle(st.windDirection - yacht.heading - kPi);
  if (std::fabs(d) < m) m = std::fabs(d);  // the sail never goes out beyond the wind
  // Nearly dead downwind the sail stays on the side it is on.
  const bool deadDownwind =
      std::fabs(d) > kPi * 0.5f && m + std::fabs(d) >= kPi && yacht.boomAngle != 0;
  yacht.boomAngle = deadDownwind ? Sign(yacht.boomAngle) * m : Sign(d) * m;
  st.workValue = yacht.boomAngle;
}

void AdvanceHalfStep(RaceState& st) {
  BoatState& yacht = st.Current();
  const float r = 0.2572f * st.timeScale * yacht.speed;
  const Vector step = PolarToVector(r, yacht.heading);
  yacht.posX = yacht.posX + step.x;
  yacht.posY = yacht.posY - step.y;
}

void UpdateBoatDynamics(Race& race) {
  RaceState& st = race.st;
  const int b = st.B();
  BoatState& yacht = st.boats[b];
  const float s = yacht.speed;
  const float theta = yacht.heelAngle;
  const float delta = yacht.rudderAngle;
  const float heelCosine = Cos(theta);
  const SineCosine rudder = SinCos(delta);

  const float w = st.windDirection;
  st.inWindShadow = 0;

  // The wind the sails feel: the yacht's own speed comes off it, whatever the heading.
  float a = s > 0 ? (st.windSpeed - s) * 0.5144f : st.windSpeed * 0.5144f;
  if (a < 0) a = 0;
  CheckWindShadow(race, w, a);
  SetBoomAngle(st);

  const float attack = NormaliseAngle(w - yacht.heading - yacht.boomAngle - kPi);
  float area = st.mainsailArea;
  if (yacht.sailPlan == 1) area = area + st.jibArea;
  if (yacht.sailPlan == 0) area = 0;
  const float effective = area * Sin(attack) * heelCosine;

  const float force = 0.5f * effective * st.airDensity * st.sailCoefficient * (a * a);
  const SineCosine boom = SinCos(yacht.boomAngle);
  float drive = std::fabs(force * boom.sine);
  const float heeling = std::fabs(force * boom.cosine);

  if (yacht.sailPlan >= 3) {
    // The spinnaker pulls best dead downwind and holds the yacht back with the wind forward.
    const float beta = NormaliseAngle(yacht.heading - w);
    drive = drive +
            0.5f * (st.spinnakerArea * Cos(beta)) * st.airDensity * st.sailCoefficient * (a * a);
  }

  float h = 0.03399279f * st.heelArm * heeling * heelCosine / st.ballastMass;
  if (h > st.heelLimit) h = st.heelLimit;
  const float side = yacht.boomAngle != 0 ? yacht.boomAngle : attack;
  const float targetHeel = -Sign(side) * ArcSine(h / st.heelLimit);
  yacht.heelAngle = NormaliseAngle(0.5f * (targetHeel + theta));  // half-way each pass

  if (h == st.heelLimit && std::fabs(yacht.heelAngle) >= kCapsizeHeel) {
    CapsizeSequence(race);  // ends the race
    return;
  }

  const float dragArea = st.hullDragArea + st.rudderArea * std::fabs(rudder.sine);
  const float water = 0.5144f * s;
  drive =
      drive - 0.5f * st.waterDensity * dragArea * st.dragCoefficient * Sign(s) * (water * water);
  const float mass = st.ballastMass + st.hullMass;
  yacht.speed = s + 1.944012f * drive / mass;

  AdvanceHalfStep(st);

  if (st.passesToWaypoint < 3) {
    // Near the waypoint: judge the rounding from where the yacht stood at the start of its turn.
    st.markRefX = st.prevPosX;
    st.markRefY = st.prevPosY;
    CheckMarkRounding(race);
  }
  st.markRefX = yacht.posX;
  st.markRefY = yacht.posY;
  CheckCollision(race);

  float v = 0.5144f * yacht.speed;
  if (v != 0) {
    if (v > 10) v = 10;
    const float lift = Sign(delta) * std::fabs(st.rudderArea * rudder.sine);
    const float moment = 0.25f * st.waterDensity * lift *
                         (st.rudderArmBase + std::fabs(st.hullLength * rudder.cosine)) *
                         (v * v * -st.sailCoefficient);
    const float newSpeed = yacht.speed;
    const float inertia = (st.hullBeam * st.hullBeam + st.hullLength * st.hullLength) * mass;
    yacht.heading =
        NormaliseAngle(yacht.heading +
                       12 * moment * Sign(newSpeed) * std::sqrt(std::fabs(8 / newSpeed)) / inertia);

    if (ComputerSteeredByMode(st, b) && delta < 0 && st.avoidCommand != 0 && yacht.speed > 0 &&
        yacht.turnSense == 0) {
      // A left turn that has carried the bow past the waypoint is stopped on it.
      UpdateWaypoint(race);
      if (!IsParked(yacht.legStatus) && st.passesToWaypoint >= 1) {
        const float past = NormaliseAngle(st.polarAngle - yacht.heading);
        if (past < 0) yacht.heading = NormaliseAngle(st.polarAngle) - 0.02f;
      }
    }
    AdvanceHalfStep(st);
  }

  if (delta != 0) SetBoomAngle(st);
}

}  // namespace kelvane
