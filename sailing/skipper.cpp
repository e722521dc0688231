#include "sailing/skipper.h"

#include <cmath>

#include "model/angles.h"
#include "model/course_layout.h"
#include "model/leg_status.h"
#include "model/race.h"
#include "model/rudder.h"
#include "platform/elementary.h"
#include "platform/numbers.h"
#include "rules/right_of_way.h"
#include "sailing/waypoints.h"

namespace kelvane {
namespace {

constexpr float kQuarterPi = kPi * 0.25f;
constexpr float kSixteenthPi = kPi * 0.0625f;

// The boom on the other side from where the wind comes over the bow (`windOffBow`), or one of
// them centred and the other not.
bool BoomAgainstWind(float boomAngle, float windOffBow) {
  return Sign(boomAngle) != Sign(windOffBow);
}

// Steers for the waypoint at bearing t; the rudder starts from the middle when the waypoint
// is within `nearAngle` to the left (Pi/16 to the right).
void SteerToward(RaceState& st, float t, float nearAngle) {
  float& rudder = st.Current().rudderAngle;
  if (std::fabs(t) <= kPi * 0.03125f) {
    rudder = 0;  // dead ahead
    return;
  }
  if (Sign(t) == Sign(rudder) && rudder != 0) {
    rudder = 0;  // the rudder was turning the yacht away from it
    return;
  }
  if (t >= 0) {
    if (t <= nearAngle) rudder = 0;
    StepRudderLeft(st);
  } else {
    if (t >= -kSixteenthPi) rudder = 0;
    StepRudderRight(st);
  }
}

// Turns toward the tack the skipper wants: right for +1, left otherwise.
void TurnToWantedTack(RaceState& st) {
  BoatState& yacht = st.Current();
  if (Sign(yacht.turnSense) != Sign(yacht.rudderAngle) && yacht.rudderAngle != 0) {
    yacht.rudderAngle = 0;
  } else if (yacht.turnSense > 0) {
    StepRudderRight(st);
  } else {
    StepRudderLeft(st);
  }
}

// Is the bow outside the course and still heading further out?
bool BoundaryAhead(const BoatState& yacht) {
  const float h = yacht.heading;
  const SineCosine bow = SinCos(h);
  const float px = yacht.posX + 10 * bow.cosine;
  const float py = yacht.posY - 10 * bow.sine;
  const CourseBox& margin = kBoundaryMargin;
  if (StrictlyInside(margin, {px, py})) return false;
  return (px < margin.west && std::fabs(h) >= kPi * 0.5f) ||
         (px > margin.east && std::fabs(h) <= kPi * 0.5f) || (py < margin.north && h > 0) ||
         (py > margin.south && h < 0);
}

// Before the gun a beat is kept only on the tack that heads away from the middle of the line:
// left of it heading right, right of it heading left.
bool PreStartBeatAllowed(const BoatState& yacht) {
  const float side = Sign(yacht.posX - 350);
  return (side == -1 && yacht.heading < kPi * 0.5f) || (side == 1 && yacht.heading >= kPi * 0.5f);
}

}  // namespace

float WindOffBow(float windDirection, float heading) {
  return NormaliseAngle(windDirection - heading - kPi);
}

bool SailOnWrongSide(float windDirection, const BoatState& yacht) {
  return BoomAgainstWind(yacht.boomAngle, WindOffBow(windDirection, yacht.heading));
}

float SkipperTension(float windDirection, const BoatState& yacht) {
  const float d = WindOffBow(windDirection, yacht.heading);
  float m = std::fabs(d) * 0.5f;  // half-way between the bow and the wind
  if (m < 0) m = 0;
  if (m > kPi * 0.5f) m = kPi * 0.5f;
  // On the wrong side: pulled in, the sail comes across to the wind's side.
  if (BoomAgainstWind(yacht.boomAngle, d)) return kPi * 0.0625f;
  return m;
}

void StepRudderLeft(RaceState& st) {
  float& rudder = st.Current().rudderAngle;
  if (st.avoidCommand == 1) {
    rudder = 0;  // no turn toward the other yacht
    return;
  }
  rudder = WithinHardOver(RudderStepped(rudder, -1));
}

void StepRudderRight(RaceState& st) {
  float& rudder = st.Current().rudderAngle;
  if (st.avoidCommand == -1) {
    rudder = 0;
    return;
  }
  rudder = WithinHardOver(RudderStepped(rudder, 1));
}

void SteerForWaypoint(RaceState& st, float t) {
  SteerToward(st, t, kSixteenthPi);
}

void SteerDownwind(RaceState& st, float t) {
  SteerToward(st, t, kPi * 0.125f);
}

void SailBeat(RaceState& st, float d, float t, float u) {
  BoatState& yacht = st.Current();
  const float s = yacht.turnSense;
  const bool boundary = BoundaryAhead(yacht);
  bool turn = false;
  if (boundary && Sign(d) == Sign(s)) {
    // The boundary is near: go about at once.
    yacht.rudderAngle = 0;
    yacht.turnSense = -s;
    turn = true;
  } else if (!boundary && !(std::fabs(u) < kQuarterPi && st.passesToWaypoint >= 10)) {
    // The waypoint is no longer in the wind, or it is near: sail straight for it.
    yacht.turnSense = 0;
    SteerForWaypoint(st, t);
    return;
  } else if (std::fabs(Sign(s) * kQuarterPi + t - d) > 0.375f * kPi) {
    // The waypoint's bearing has swung past the other tack's line.
    yacht.turnSense = -s;
    turn = true;
  } else {
    const float wanted = Sign(yacht.turnSense);
    const float off = std::fabs(d);
    if (kQuarterPi <= off && off <= 0.375f * kPi && Sign(d) == wanted) {
      yacht.rudderAngle = 0;  // close-hauled on the wanted tack
      return;
    }
    if (off <= kQuarterPi || Sign(d) != wanted) {
      turn = true;  // too close to the wind, or still on the other tack
    } else {
      // Sailing too free: head up toward the wind.
      if (Sign(d) == Sign(yacht.rudderAngle) && yacht.rudderAngle != 0) {
        yacht.rudderAngle = 0;
      } else if (d > 0) {
        StepRudderLeft(st);
      } else {
        StepRudderRight(st);
      }
      return;
    }
  }
  if (turn) TurnToWantedTack(st);
}

void TrimSailsToWind(RaceState& st) {
  BoatState& yacht = st.Current();
  yacht.sailTension = SkipperTension(st.windDirection, yacht);
}

void RunComputerSkipper(Race& race) {
  RaceState& st = race.st;
  CheckRightOfWay(race);
  if (st.avoidCommand == 0) {
    TrimSailsToWind(st);  // told to hold its course: only the sails are trimmed
    return;
  }
  UpdateWaypoint(race);
  BoatState& yacht = st.Current();
  if (IsParked(yacht.legStatus)) return;  // finished and stopped

  const float d = WindOffBow(st.windDirection, yacht.heading);
  st.workValue = d;
  const float t = NormaliseAngle(st.polarAngle - yacht.heading);
  const float u = NormaliseAngle(d - t);

  if (st.passesToWaypoint <= 1 && t >= 0) {
    // About to reach the waypoint: keep turning left round the mark.
    yacht.rudderAngle = 0;
    StepRudderLeft(st);
    TrimSailsToWind(st);
    return;
  }

  const bool preStart = IsBeforeStart(yacht.legStatus) && st.raceClock < 0;
  if (std::fabs(d) < kPi * 0.5f) {
    yacht.sailPlan = 1;
    if (yacht.turnSense != 0) {
      SailBeat(st, d, t, u);
    } else if (std::fabs(u) < kQuarterPi && st.passesToWaypoint > 8 &&
               !IsEarlyStart(yacht.legStatus)) {
      // The waypoint lies in the wind: beat to it, starting on the tack the yacht is on.
      yacht.turnSense = d != 0 ? Sign(d) : Sign(t);
      if (preStart && !PreStartBeatAllowed(yacht)) {
        yacht.turnSense = 0;
        SteerForWaypoint(st, t);
      } else {
        SailBeat(st, d, t, u);
      }
    } else {
      SteerForWaypoint(st, t);
    }
  } else {
    yacht.turnSense = 0;
    yacht.sailPlan = 1;
    // The spinnaker goes up with the wind well aft, but never before the gun while moving.
    if (!(preStart && yacht.speed > 0) && std::fabs(d) > 0.625f * kPi) yacht.sailPlan = 3;
    SteerDownwind(st, t);
  }
  TrimSailsToWind(st);
}

}  // namespace kelvane
