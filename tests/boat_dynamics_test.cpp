// One pass of the force model, and the boom placed for the tension and the wind. Expected values
// are worked out by hand from the force model for a wind blowing down the course.
#include "sailing/boat_dynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "model/angles.h"
#include "model/race_over.h"
#include "tests/recording_seam.h"

namespace kelvane {
namespace {

using testing::kFirstRandoms;
using testing::RecordedRace;

// A race state with yacht 1 being served and yacht 2 far away, out of its wind and its way.
void PrepareRace(RecordedRace& rig, int b = 1) {
  rig.seam.randoms = {kFirstRandoms[0], kFirstRandoms[1]};
  ResetRaceState(rig.race);
  rig.seam.calls.clear();
  RaceState& st = rig.st;
  st.boat = b;
  st.loopBoat = b;
  st.timeScale = 2;
  st.playMode = 0;
  st.avoidCommand = 10;
  st.passesToWaypoint = 100;  // not near a mark
  st.windDirection = -kPi * 0.5f;
  BoatState& other = st.boats[3 - b];
  other.posX = 600;
  other.posY = 30;
  other.heading = 0;
  other.speed = 0;
}

struct MoveCase {
  const char* name;
  float speed, heading, heel, rudder, plan, tension, windSpeed;
  // After the pass:
  float speedAfter, heelAfter, headingAfter, xAfter, yAfter;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

class UpdateBoatDynamicsTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(UpdateBoatDynamicsTest, OnePass) {
  const MoveCase& c = GetParam();
  RecordedRace rig;
  PrepareRace(rig);
  RaceState& st = rig.st;
  st.windSpeed = c.windSpeed;
  BoatState& yacht = st.boats[1];
  yacht.posX = 100;
  yacht.posY = 200;
  yacht.speed = c.speed;
  yacht.heading = c.heading;
  yacht.heelAngle = c.heel;
  yacht.rudderAngle = c.rudder;
  yacht.sailPlan = c.plan;
  yacht.sailTension = c.tension;

  UpdateBoatDynamics(rig.race);

  EXPECT_NEAR(yacht.speed, c.speedAfter, 1e-4f);
  EXPECT_NEAR(yacht.heelAngle, c.heelAfter, 1e-4f);
  EXPECT_NEAR(yacht.heading, c.headingAfter, 1e-4f);
  EXPECT_NEAR(yacht.posX, c.xAfter, 1e-3f);
  EXPECT_NEAR(yacht.posY, c.yAfter, 1e-3f);
  EXPECT_EQ(st.inWindShadow, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateBoatDynamicsTest,
    ::testing::Values(
        // All sails down: hull drag alone slows the yacht, and the heel halves.
        MoveCase{"SailsDown", 5, 0, 0.2f, 0, 0, kPi * 0.25f, 15, 4.752692f, 0.1f, 0, 104.889570f,
                 200},
        // Beam reach from rest: drive and heel from the sails; it moves in the same pass.
        MoveCase{"BeamReachFromRest", 0, 0, 0, 0, 1, kPi * 0.25f, 15, 1.627593f, -0.332229f, 0,
                 101.674468f, 200},
        // Pointing into the wind: no drive, and at rest it neither moves nor turns.
        MoveCase{"InIrons", 0, kPi * 0.5f, 0, kPi * 0.25f, 1, kPi * 0.25f, 15, 0, 0, kPi * 0.5f,
                 100, 200},
        // The spinnaker with the wind forward of the beam holds the yacht back...
        MoveCase{"SpinnakerWindForward", 3, kPi * 0.25f, 0, 0, 3, kPi * 0.25f, 15, 1.928883f, 0,
                 kPi * 0.25f, 101.403207f, 198.596793f},
        // ...where the mainsail alone does not.
        MoveCase{"MainsailWindForward", 3, kPi * 0.25f, 0, 0, 2, kPi * 0.25f, 15, 2.910969f, 0,
                 kPi * 0.25f, 102.117647f, 197.882353f},
        // Astern: the drag pushes forward and a right rudder turns the bow to the left.
        MoveCase{"Astern", -2, 0, 0, kPi * 0.125f, 0, kPi * 0.25f, 15, -1.957402f, 0, 0.044345f,
                 97.987214f, 200.044636f},
        // Rudder hard over: more drag (area 10 + 2 sin(Pi/4)), and a turn to the right.
        MoveCase{"RudderHardOverDrag", 5, 0, 0, kPi * 0.25f, 0, kPi * 0.25f, 15, 4.717718f, 0,
                 -0.240612f, 104.783678f, 200.578298f},
        // Very fast: the turn grows with the speed only up to 10 metres a second.
        MoveCase{"FastTurnCapped", 30, 0, 0, -kPi * 0.0625f, 0, kPi * 0.25f, 15, 20.749544f, 0,
                 0.723578f, 118.672782f, 192.933351f},
        // A left rudder moving ahead turns the yacht left between the half-steps.
        MoveCase{"LeftTurn", 4, 0, 0, -kPi * 0.125f, 1, kPi * 0.25f, 15, 4.704893f, -0.169005f,
                 0.165254f, 104.807422f, 199.601871f}),
    [](const auto& info) { return std::string(info.param.name); });

// Heavy weather, the sails sheeted flat and the yacht already heeled: the heel lag either
// reaches a capsize or not, depending on whether the heeling value hit its cap.
struct HeelCase {
  float heel;
  bool capsizes;
  float heelAfter;
};
void PrintTo(const HeelCase& c, std::ostream* os) {
  *os << "heel " << c.heel << (c.capsizes ? " capsizes" : " stays up");
}

class CapsizeTest : public ::testing::TestWithParam<HeelCase> {};

TEST_P(CapsizeTest, OnlyAtTheCap) {
  RecordedRace rig;
  PrepareRace(rig);
  RaceState& st = rig.st;
  st.windSpeed = 20;
  BoatState& yacht = st.boats[1];
  yacht.posX = 100;
  yacht.posY = 200;
  yacht.speed = 2;
  yacht.heading = 0;
  yacht.heelAngle = GetParam().heel;
  yacht.sailPlan = 1;
  yacht.sailTension = 0;

  bool raceOver = false;
  try {
    UpdateBoatDynamics(rig.race);
  } catch (const RaceOver&) {
    raceOver = true;
  }
  // A capsize ends the race with the incident tune.
  EXPECT_EQ(rig.seam.Tunes(RaceTune::kIncident), GetParam().capsizes ? 1 : 0);
  if (GetParam().capsizes) {
    // The move stops where the capsize is found: no drag, no half-step.
    EXPECT_EQ(yacht.speed, 2);
    EXPECT_EQ(yacht.posX, 100);
    if (!raceOver) {
      EXPECT_NEAR(yacht.heelAngle, GetParam().heelAfter, 1e-4f);
    }
  } else {
    EXPECT_FALSE(raceOver);
    EXPECT_NEAR(yacht.heelAngle, GetParam().heelAfter, 1e-4f);
    // Beyond 0.3125 Pi of heel all the same: the yacht sails on.
    EXPECT_GE(std::fabs(yacht.heelAngle), 0.3125f * kPi);
    EXPECT_NEAR(yacht.speed, 1.960431f, 1e-4f);
    EXPECT_NEAR(yacht.posX, 102.016891f, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CapsizeTest,
                         ::testing::Values(HeelCase{-0.7f, true, -1.135398f},
                                           HeelCase{-0.75f, false, -1.002841f}));

TEST(UpdateBoatDynamics, TheSkipperStopsALeftTurnOnTheWaypoint) {
  // The same left turn past the waypoint: the computer's yacht is snapped onto the bearing of
  // the waypoint, the player's yacht is not.
  for (float mode : {0.0f, 1.0f}) {
    RecordedRace rig;
    PrepareRace(rig);
    RaceState& st = rig.st;
    st.playMode = mode;
    st.windSpeed = 15;
    BoatState& yacht = st.boats[1];
    yacht.posX = 300;
    yacht.posY = 200;
    yacht.speed = 4;
    yacht.heading = 1.0f;
    yacht.rudderAngle = -kPi * 0.125f;
    yacht.sailPlan = 1;
    yacht.legStatus = 1;  // sailing for (360, 110)
    UpdateBoatDynamics(rig.race);
    if (mode == 0) {
      EXPECT_NEAR(yacht.heading, 1.121355f, 1e-4f);
      EXPECT_NEAR(yacht.posX, 301.920238f, 1e-3f);
    } else {
      EXPECT_NEAR(st.polarAngle, 0.968099f, 1e-4f);
      EXPECT_NEAR(yacht.heading, 0.968099f - 0.02f, 1e-4f);
      EXPECT_NEAR(yacht.posX, 302.213300f, 1e-3f);
      EXPECT_NEAR(yacht.posY, 196.742136f, 1e-3f);
    }
  }
}

TEST(UpdateBoatDynamics, NoSnapWithoutLeaveToSteer) {
  RecordedRace rig;
  PrepareRace(rig, 2);
  RaceState& st = rig.st;
  st.windSpeed = 15;
  st.avoidCommand = 0;  // told not to steer this pass
  BoatState& yacht = st.boats[2];
  yacht.posX = 300;
  yacht.posY = 200;
  yacht.speed = 4;
  yacht.heading = 1.0f;
  yacht.rudderAngle = -kPi * 0.125f;
  yacht.sailPlan = 1;
  yacht.legStatus = 1;
  UpdateBoatDynamics(rig.race);
  EXPECT_NEAR(yacht.heading, 1.121355f, 1e-4f);
}

TEST(UpdateBoatDynamics, NoWindInTheOthersShadow) {
  // Yacht 2 running 50 units straight downwind of yacht 1, spinnaker set: only drag acts.
  RecordedRace rig;
  PrepareRace(rig, 2);
  RaceState& st = rig.st;
  st.windSpeed = 18;
  BoatState& ahead = st.boats[1];
  ahead.posX = 100;
  ahead.posY = 100;
  ahead.heading = -kPi * 0.5f;
  BoatState& yacht = st.boats[2];
  yacht.posX = 100;
  yacht.posY = 150;
  yacht.heading = -kPi * 0.5f;
  yacht.speed = 3;
  yacht.sailPlan = 3;
  yacht.sailTension = kPi * 0.5f;
  UpdateBoatDynamics(rig.race);
  EXPECT_EQ(st.inWindShadow, 1);
  EXPECT_EQ(rig.seam.Tunes(RaceTune::kWindShadow), 1);
  EXPECT_NEAR(yacht.speed, 2.910969f, 1e-4f);
  EXPECT_NEAR(yacht.posY, 152.994805f, 1e-3f);
  EXPECT_EQ(yacht.heelAngle, 0);
}

TEST(UpdateBoatDynamics, ApparentWindNeverBelowZero) {
  // Faster than the wind with the sails drawing: no reverse force from the sails, only drag.
  RecordedRace rig;
  PrepareRace(rig);
  RaceState& st = rig.st;
  st.windSpeed = 15;
  BoatState& yacht = st.boats[1];
  yacht.posX = 100;
  yacht.posY = 200;
  yacht.speed = 16;
  yacht.sailPlan = 1;
  yacht.sailTension = kPi * 0.25f;
  UpdateBoatDynamics(rig.race);
  const float water = 0.5144f * 16;
  EXPECT_NEAR(yacht.speed, 16 - 1.944012f * 25 * 10 * water * water / 13000, 1e-4f);
  EXPECT_EQ(yacht.heelAngle, 0);
}

TEST(UpdateBoatDynamics, TheBoomIsPlacedAgainAfterTheTurn) {
  // Close-hauled with the sail along the wind (0.3 off the bow): the left turn heads the yacht
  // further up, and the boom follows the wind angle of the new heading.
  RecordedRace rig;
  PrepareRace(rig);
  RaceState& st = rig.st;
  st.windSpeed = 15;
  BoatState& yacht = st.boats[1];
  yacht.posX = 100;
  yacht.posY = 200;
  yacht.speed = 4;
  yacht.heading = kPi * 0.5f - 0.3f;
  yacht.rudderAngle = -kPi * 0.125f;
  yacht.sailPlan = 1;
  yacht.sailTension = kPi * 0.25f;
  UpdateBoatDynamics(rig.race);
  EXPECT_NEAR(yacht.heading, 1.392151f, 1e-4f);
  EXPECT_NEAR(yacht.boomAngle, kPi * 0.5f - yacht.heading, 1e-5f);
  EXPECT_NEAR(yacht.boomAngle, 0.178645f, 1e-4f);  // not the 0.3 of the start of the pass
}

// A yacht at rest with its bow just north-east of the first buoy. Seen from where it stood at
// the start of its turn, (345, 110), the buoy is to port; seen from where it is now it is not.
// Near its waypoint the mid-move rounding check judges from the start of the turn.
struct MidMoveCase {
  float passesToWaypoint;
  float legAfter;
};
void PrintTo(const MidMoveCase& c, std::ostream* os) {
  *os << c.passesToWaypoint << " passes to the waypoint";
}

class MidMoveRoundingTest : public ::testing::TestWithParam<MidMoveCase> {};

TEST_P(MidMoveRoundingTest, JudgedFromTheStartOfTheTurn) {
  RecordedRace rig;
  PrepareRace(rig);
  RaceState& st = rig.st;
  st.windSpeed = 15;
  st.passesToWaypoint = GetParam().passesToWaypoint;
  st.prevPosX = 345;
  st.prevPosY = 110;
  BoatState& yacht = st.boats[1];
  yacht.posX = 345;
  yacht.posY = 95;  // bow at (355, 95)
  yacht.heading = 0;
  yacht.speed = 0;
  yacht.sailPlan = 0;
  yacht.legStatus = 1;
  UpdateBoatDynamics(rig.race);
  EXPECT_EQ(yacht.legStatus, GetParam().legAfter);
  // The change, and only a change, goes to the trace.
  const std::vector<testing::SeamCall> changes = rig.seam.Of("LegStatusChanged");
  ASSERT_EQ(changes.size(), GetParam().legAfter != 1 ? 1u : 0u);
  if (!changes.empty()) {
    EXPECT_EQ(changes[0].number, 1);
    EXPECT_EQ(changes[0].from, 1);
    EXPECT_EQ(changes[0].to, GetParam().legAfter);
  }
  // The collision check, and the race loop's rounding check after the move, measure from here.
  EXPECT_EQ(st.markRefX, 345);
  EXPECT_EQ(st.markRefY, 95);
}

INSTANTIATE_TEST_SUITE_P(Cases, MidMoveRoundingTest,
                         ::testing::Values(MidMoveCase{2.9f, 21},  // near: checked, to port
                                           MidMoveCase{3, 1}));    // not below 3: no check

struct BoomCase {
  const char* name;
  float tension, heading, boomBefore;
  float boomAfter;
};
void PrintTo(const BoomCase& c, std::ostream* os) {
  *os << c.name;
}

class SetBoomAngleTest : public ::testing::TestWithParam<BoomCase> {};

TEST_P(SetBoomAngleTest, PlacesTheSail) {
  RecordedRace rig;
  PrepareRace(rig);
  BoatState& yacht = rig.st.boats[1];
  yacht.sailTension = GetParam().tension;
  yacht.heading = GetParam().heading;
  yacht.boomAngle = GetParam().boomBefore;
  SetBoomAngle(rig.st);
  EXPECT_NEAR(yacht.boomAngle, GetParam().boomAfter, 1e-5f);
  EXPECT_EQ(rig.st.workValue, yacht.boomAngle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetBoomAngleTest,
    ::testing::Values(
        // Wind over the left side, then over the right side.
        BoomCase{"BeamReachWindLeft", kPi * 0.25f, 0, -0.3f, kPi * 0.25f},
        BoomCase{"BeamReachWindRight", kPi * 0.25f, kPi, 0.3f, -kPi * 0.25f},
        // Tension looser than the wind angle: the sail lies along the wind.
        BoomCase{"CloseHauled", kPi * 0.25f, kPi * 0.5f - 0.3f, 0, 0.3f},
        BoomCase{"DeadIntoTheWind", kPi * 0.25f, kPi * 0.5f, 0.5f, 0},
        // Dead downwind the sail stays on its side; centred, it goes to the wind's side.
        BoomCase{"RunStaysLeft", kPi * 0.25f, -kPi * 0.5f, 0.1f, kPi * 0.25f},
        BoomCase{"RunStaysRight", kPi * 0.25f, -kPi * 0.5f, -0.1f, -kPi * 0.25f},
        BoomCase{"RunFromCentre", kPi * 0.25f, -kPi * 0.5f, 0, -kPi * 0.25f},
        // A broad reach not near enough dead downwind: the wind's side wins.
        BoomCase{"BroadReach", kPi / 6, -kPi * 0.25f, -0.2f, kPi / 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdvanceHalfStep, MovesHalfAPassAlongTheHeading) {
  RecordedRace rig;
  PrepareRace(rig);
  BoatState& yacht = rig.st.boats[1];
  yacht.posX = 100;
  yacht.posY = 200;
  yacht.speed = 10;
  yacht.heading = kPi * 0.5f;  // up the screen: y falls
  AdvanceHalfStep(rig.st);
  EXPECT_NEAR(yacht.posX, 100, 1e-4f);
  EXPECT_NEAR(yacht.posY, 200 - 0.2572f * 2 * 10, 1e-4f);
  yacht.speed = -10;  // astern
  AdvanceHalfStep(rig.st);
  EXPECT_NEAR(yacht.posY, 200, 1e-4f);
}

}  // namespace
}  // namespace kelvane
