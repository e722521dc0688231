// The computer skipper: rudder steps, beating with its tacks, sail plans and the trim.
#include "sailing/skipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "model/angles.h"
#include "tests/recording_seam.h"

namespace kelvane {
namespace {

using testing::kFirstRandoms;
using testing::RecordedRace;

constexpr float kStep = kPi * 0.0625f;  // one rudder step

// Yacht 1 served, free to steer, the wind blowing down the course; yacht 2 far away and still.
BoatState& Prepare(RecordedRace& rig) {
  rig.seam.randoms = {kFirstRandoms[0], kFirstRandoms[1]};
  ResetRaceState(rig.race);
  rig.seam.calls.clear();
  RaceState& st = rig.st;
  st.boat = 1;
  st.loopBoat = 1;
  st.playMode = 1;
  st.timeScale = 2;
  st.clockAtSetup = -29;
  st.raceClock = 5;
  st.avoidCommand = 10;
  st.passesToWaypoint = 100;
  st.windDirection = -kPi * 0.5f;
  BoatState& other = st.boats[2];
  other.posX = 480;
  other.posY = 40;
  other.heading = 0;
  other.speed = 0;
  BoatState& yacht = st.boats[1];
  yacht.posX = 250;
  yacht.posY = 200;
  yacht.legStatus = 1;
  return yacht;
}

struct SteerCase {
  const char* name;
  bool downwind;
  float t, rudder;
  float rudderAfter;
};
void PrintTo(const SteerCase& c, std::ostream* os) {
  *os << c.name;
}

class SteerTest : public ::testing::TestWithParam<SteerCase> {};

TEST_P(SteerTest, OneStepAPass) {
  const SteerCase& c = GetParam();
  RecordedRace rig;
  BoatState& yacht = Prepare(rig);
  yacht.rudderAngle = c.rudder;
  if (c.downwind) {
    SteerDownwind(rig.st, c.t);
  } else {
    SteerForWaypoint(rig.st, c.t);
  }
  EXPECT_NEAR(yacht.rudderAngle, c.rudderAfter, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SteerTest,
    ::testing::Values(
        SteerCase{"DeadAheadCentres", false, 0.05f, -2 * kStep, 0},
        SteerCase{"SlightlyLeftOneStep", false, kPi / 20, 0, -kStep},
        SteerCase{"SlightlyLeftFromHardLeft", false, kPi / 20, -2 * kStep, -kStep},
        SteerCase{"FarLeftGrows", false, kPi * 0.5f, -kStep, -2 * kStep},
        SteerCase{"FarLeftAtTheStop", false, kPi * 0.5f, -4 * kStep, -4 * kStep},
        SteerCase{"FarLeftRudderTurningAway", false, kPi * 0.5f, 2 * kStep, 0},
        SteerCase{"SlightlyRightOneStep", false, -kPi / 20, 0, kStep},
        SteerCase{"FarRightGrows", false, -kPi * 0.5f, kStep, 2 * kStep},
        SteerCase{"FarRightAtTheStop", false, -kPi * 0.5f, 4 * kStep, 4 * kStep},
        // Downwind the rudder restarts from the middle for waypoints up to Pi/8 to the left.
        SteerCase{"DownwindWithinEighth", true, kPi / 10, -2 * kStep, -kStep},
        SteerCase{"UpwindBeyondSixteenth", false, kPi / 10, -2 * kStep, -3 * kStep},
        SteerCase{"DownwindRightSideUnchanged", true, -kPi / 10, 2 * kStep, 3 * kStep}),
    [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
  const char* name;
  float avoid;
  bool left;
  float rudder, rudderAfter;
};
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

class StepRudderTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepRudderTest, ObeysTheRightOfWay) {
  const StepCase& c = GetParam();
  RecordedRace rig;
  BoatState& yacht = Prepare(rig);
  rig.st.avoidCommand = c.avoid;
  yacht.rudderAngle = c.rudder;
  if (c.left) {
    StepRudderLeft(rig.st);
  } else {
    StepRudderRight(rig.st);
  }
  EXPECT_NEAR(yacht.rudderAngle, c.rudderAfter, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepRudderTest,
    ::testing::Values(StepCase{"FreeLeft", 10, true, kStep, 0},
                      StepCase{"FreeRight", 10, false, -3 * kStep, -2 * kStep},
                      StepCase{"LeftStop", 10, true, -4 * kStep, -4 * kStep},
                      StepCase{"RightStop", 10, false, 4 * kStep, 4 * kStep},
                      // The other yacht close ahead on the left: no step to the left.
                      StepCase{"NoLeftCentres", 1, true, -kStep, 0},
                      StepCase{"NoLeftStillRight", 1, false, -kStep, 0},
                      StepCase{"NoRightCentres", -1, false, 2 * kStep, 0},
                      StepCase{"NoRightStillLeft", -1, true, 2 * kStep, kStep}),
    [](const auto& info) { return std::string(info.param.name); });

struct BeatCase {
  const char* name;
  float x, heading;  // the bow's place only matters near the boundary
  float turnSense, rudder, d, t, passes;
  float turnSenseAfter, rudderAfter;
  float y = 200;  // the stern's y, for the boundary rows
};
void PrintTo(const BeatCase& c, std::ostream* os) {
  *os << c.name;
}

class SailBeatTest : public ::testing::TestWithParam<BeatCase> {};

TEST_P(SailBeatTest, TacksAndHolds) {
  const BeatCase& c = GetParam();
  RecordedRace rig;
  BoatState& yacht = Prepare(rig);
  yacht.posX = c.x;
  yacht.posY = c.y;
  yacht.heading = c.heading;
  yacht.turnSense = c.turnSense;
  yacht.rudderAngle = c.rudder;
  rig.st.passesToWaypoint = c.passes;
  SailBeat(rig.st, c.d, c.t, NormaliseAngle(c.d - c.t));
  EXPECT_EQ(yacht.turnSense, c.turnSenseAfter);
  EXPECT_NEAR(yacht.rudderAngle, c.rudderAfter, 1e-6f);
}

constexpr float kEighth = kPi * 0.125f;

INSTANTIATE_TEST_SUITE_P(
    Cases, SailBeatTest,
    ::testing::Values(
        // Close-hauled on the wanted tack: the rudder is centred and the beat goes on.
        BeatCase{"Hold", 250, 0.7f, 1, -kStep, 0.87f, 0.6f, 20, 1, 0},
        // The waypoint's bearing swings past the other tack's line: go about...
        BeatCase{"SwungFarEnough", 250, 0.7f, 1, 0, 0.87f, 0.87f + kEighth + 0.01f, 20, -1, -kStep},
        // ...but not a little before.
        BeatCase{"NotYetSwung", 250, 0.7f, 1, 0, 0.87f, 0.87f + kEighth - 0.01f, 20, 1, 0},
        BeatCase{"SwungOtherTack", 250, 2.44f, -1, 0, -0.87f, -0.87f - kEighth - 0.01f, 20, 1,
                 kStep},
        // Too close to the wind: bear away to the right.
        BeatCase{"PinchingBearsAway", 250, 0.7f, 1, 0, 0.5f, 0.3f, 20, 1, kStep},
        // Wind over the other side from the wanted tack: turn on through the wind.
        BeatCase{"WrongTackTurns", 250, 0.7f, 1, 0, -0.5f, -0.3f, 20, 1, kStep},
        BeatCase{"WrongTackRudderTheWrongWay", 250, 0.7f, 1, -kStep, -0.5f, -0.3f, 20, 1, 0},
        // Sailing too free: head up toward the wind.
        BeatCase{"TooFreeHeadsUp", 250, 0.7f, 1, 0, 1.3f, 1.0f, 20, 1, -kStep},
        BeatCase{"TooFreeRudderAway", 250, 0.7f, 1, kStep, 1.3f, 1.0f, 20, 1, 0},
        // The waypoint is near, or out of the wind: the beat ends and the yacht steers for it.
        BeatCase{"WaypointNear", 250, 0.7f, 1, 0, 0.87f, 0.6f, 9, 0, -kStep},
        BeatCase{"WaypointOutOfTheWind", 250, 0.7f, 1, 0, 1.0f, 0.1f, 20, 0, -kStep},
        // Bow beyond x = 28 heading left on the wanted tack: go about at once, even with the
        // waypoint near.
        BeatCase{"BoundaryTacks", 30, 2.44f, -1, -kStep, -0.87f, -0.6f, 5, 1, kStep},
        // The boundary on the other sides: east heading right, north heading up, south heading
        // down. The rudder is centred before the turn onto the other tack.
        BeatCase{"BoundaryEastTacks", 475, 0.7f, 1, kStep, 0.87f, 0.6f, 5, -1, -kStep},
        BeatCase{"BoundaryNorthTacks", 250, 2.44f, -1, -kStep, -0.87f, -0.6f, 5, 1, kStep, 40},
        BeatCase{"BoundarySouthTacks", 250, -0.7f, 1, kStep, 0.87f, 0.6f, 5, -1, -kStep, 360},
        // At the boundary but still on the other tack: no tack and no end of the beat, even
        // with the waypoint near; the yacht goes on turning onto the wanted tack.
        BeatCase{"BoundaryOtherTackTurnsOn", 475, 0.7f, 1, 0, -0.5f, -0.3f, 5, 1, kStep},
        // Bow beyond x = 28 but heading back in: no tack, the beat goes on while the waypoint
        // is far and ends when it is near.
        BeatCase{"BoundaryHeadingIn", 15, 0.7f, 1, 0, 0.87f, 0.6f, 20, 1, 0},
        BeatCase{"BoundaryHeadingInNear", 15, 0.7f, 1, 0, 0.87f, 0.6f, 5, 0, -kStep}),
    [](const auto& info) { return std::string(info.param.name); });

struct TrimCase {
  const char* name;
  float heading, boom;
  float tension;
};
void PrintTo(const TrimCase& c, std::ostream* os) {
  *os << c.name;
}

class TrimSailsTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimSailsTest, HalfTheWindAngle) {
  RecordedRace rig;
  BoatState& yacht = Prepare(rig);
  yacht.heading = GetParam().heading;
  yacht.boomAngle = GetParam().boom;
  TrimSailsToWind(rig.st);
  EXPECT_NEAR(yacht.sailTension, GetParam().tension, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimSailsTest,
                         ::testing::Values(TrimCase{"DeadIntoTheWind", kPi * 0.5f, 0, 0},
                                           TrimCase{"BeamReach", 0, 0.7f, kPi * 0.25f},
                                           TrimCase{"BoomOnTheWrongSide", 0, -0.3f, kPi * 0.0625f},
                                           TrimCase{"BoomCentredOnAReach", 0, 0, kPi * 0.0625f},
                                           TrimCase{"Running", -kPi * 0.5f, -0.5f, kPi * 0.5f},
                                           TrimCase{"CloseHauled", 0.7f, 0.4f,
                                                    0.5f * (kPi * 0.5f - 0.7f)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whole passes of the skipper. Heading 0.7 from (300, 300) with the first mark's waypoint at
// (360, 110) is close-hauled with the waypoint within Pi/4 of the wind.
TEST(RunComputerSkipper, StartsABeatOnlyWhenTheWaypointIsFar) {
  struct Case {
    float speed;
    float turnSense, rudder;
  };
  // At speed 5 the waypoint is about 37 passes away, at speed 25 about 7.
  for (const Case& c : {Case{5, 1, 0}, Case{25, 0, -2 * kStep}}) {
    RecordedRace rig;
    BoatState& yacht = Prepare(rig);
    yacht.posX = 300;
    yacht.posY = 300;
    yacht.heading = 0.7f;
    yacht.speed = c.speed;
    yacht.rudderAngle = -kStep;
    yacht.sailPlan = 0;
    RunComputerSkipper(rig.race);
    EXPECT_EQ(yacht.turnSense, c.turnSense) << c.speed;
    EXPECT_NEAR(yacht.rudderAngle, c.rudder, 1e-6f) << c.speed;
    EXPECT_EQ(yacht.sailPlan, 1);  // upwind: mainsail and jib
    EXPECT_NEAR(yacht.sailTension, 0.5f * (kPi * 0.5f - 0.7f), 1e-5f);
    EXPECT_NEAR(rig.st.workValue, kPi * 0.5f - 0.7f, 1e-5f);
  }
}

TEST(RunComputerSkipper, WindDeadAheadStartsTheBeatTowardTheWaypointsSide) {
  // Heading straight into the wind (d = 0) with the first mark's waypoint (360, 110) far and
  // a little to one side: the beat starts on the tack of the waypoint's side and the yacht
  // turns off the wind toward it.
  struct Case {
    float x;
    float turnSense, rudder;
  };
  for (const Case& c : {Case{340, -1, -kStep}, Case{380, 1, kStep}}) {
    RecordedRace rig;
    BoatState& yacht = Prepare(rig);
    yacht.posX = c.x;
    yacht.posY = 300;
    yacht.heading = kPi * 0.5f;
    yacht.speed = 5;
    RunComputerSkipper(rig.race);
    EXPECT_EQ(rig.st.workValue, 0) << c.x;
    EXPECT_EQ(yacht.turnSense, c.turnSense) << c.x;
    EXPECT_NEAR(yacht.rudderAngle, c.rudder, 1e-6f) << c.x;
  }
}

struct PlanCase {
  const char* name;
  float heading, speed, raceClock, legStatus;
  float plan;
};
void PrintTo(const PlanCase& c, std::ostream* os) {
  *os << c.name;
}

class SkipperSailPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(SkipperSailPlanTest, SpinnakerWithTheWindWellAft) {
  const PlanCase& c = GetParam();
  RecordedRace rig;
  BoatState& yacht = Prepare(rig);
  yacht.posX = 300;
  yacht.posY = 100;
  yacht.heading = c.heading;
  yacht.speed = c.speed;
  yacht.legStatus = c.legStatus;
  yacht.turnSense = 1;
  rig.st.raceClock = c.raceClock;
  RunComputerSkipper(rig.race);
  EXPECT_EQ(yacht.sailPlan, c.plan);
  EXPECT_EQ(yacht.turnSense, 0);  // no beat downwind
}

// Heading -Pi/6 puts the wind 120 degrees off the bow, -Pi/18 puts it 100 degrees off.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkipperSailPlanTest,
    ::testing::Values(PlanCase{"WindAt120", -kPi / 6, 4, 5, 3, 3},
                      PlanCase{"WindAt100", -kPi / 18, 4, 5, 3, 1},
                      // Before the gun a moving yacht never sets the spinnaker...
                      PlanCase{"BeforeTheGunMoving", -kPi / 6, 4, -5, 0, 1},
                      // ...but one at rest follows the rule of the race.
                      PlanCase{"BeforeTheGunAtRest", -kPi / 6, 0, -5, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunComputerSkipper, KeepsTurningLeftRoundTheMark) {
  RecordedRace rig;
  BoatState& yacht = Prepare(rig);
  yacht.posX = 355;  // bow at (365, 115), the waypoint (360, 110) just behind on the left
  yacht.posY = 115;
  yacht.heading = 0;
  yacht.speed = 10;
  yacht.rudderAngle = 2 * kStep;
  yacht.sailPlan = 2;
  RunComputerSkipper(rig.race);
  EXPECT_LE(rig.st.passesToWaypoint, 1);
  EXPECT_NEAR(yacht.rudderAngle, -kStep, 1e-6f);
  EXPECT_EQ(yacht.sailPlan, 2);  // the sail plan is left alone
}

TEST(RunComputerSkipper, HoldingCourseForTheOtherYachtOnlyTrims) {
  // Yacht 2 a few units dead ahead on the same heading: the right-of-way check tells the
  // skipper not to steer, so the waypoint is not looked at and the sail plan stays.
  RecordedRace rig;
  BoatState& yacht = Prepare(rig);
  yacht.posX = 200;
  yacht.posY = 200;
  yacht.heading = 0;
  yacht.speed = 5;
  yacht.sailPlan = 2;
  yacht.turnSense = 1;
  BoatState& other = rig.st.boats[2];
  other.posX = 210;
  other.posY = 200;
  other.heading = 0;
  rig.st.passesToWaypoint = 55;
  RunComputerSkipper(rig.race);
  ASSERT_EQ(rig.st.avoidCommand, 0);
  // Close quarters shows nothing but the pause before the markers line.
  EXPECT_EQ(rig.seam.Names(), std::vector<std::string>{"PauseThenShowMarkersLine"});
  EXPECT_EQ(yacht.sailPlan, 2);
  EXPECT_EQ(yacht.turnSense, 1);
  EXPECT_EQ(rig.st.passesToWaypoint, 55);
  EXPECT_NEAR(yacht.sailTension, kPi * 0.25f, 1e-5f);  // the wind on the beam
}

TEST(RunComputerSkipper, FinishedYachtIsStoppedAndNotTrimmed) {
  RecordedRace rig;
  BoatState& yacht = Prepare(rig);
  yacht.legStatus = 17;
  yacht.speed = 6;
  RunComputerSkipper(rig.race);
  EXPECT_EQ(yacht.legStatus, 27);
  ASSERT_EQ(rig.seam.Count("LegStatusChanged"), 1);  // the trace hears of it
  EXPECT_EQ(rig.seam.Of("LegStatusChanged")[0].to, 27);
  EXPECT_NEAR(yacht.sailTension, kPi * 0.125f, 1e-7f);
  EXPECT_EQ(yacht.speed, 0);
}

TEST(RunComputerSkipper, BeforeTheGunBeatsOnlyAwayFromTheMiddle) {
  // Both close-hauled on the tack that heads right, with the first mark's waypoint to windward:
  // left of the middle of the line the beat is kept, right of it the yacht steers straight.
  struct Case {
    float x;
    float turnSense, rudder;
  };
  for (const Case& c : {Case{300, 1, 0}, Case{400, 0, -kStep}}) {
    RecordedRace rig;
    BoatState& yacht = Prepare(rig);
    yacht.legStatus = 0;
    yacht.posX = c.x;
    yacht.posY = 360;
    yacht.heading = 0.7f;
    yacht.speed = 5;
    rig.st.raceClock = -5;
    RunComputerSkipper(rig.race);
    EXPECT_EQ(yacht.turnSense, c.turnSense) << c.x;
    EXPECT_NEAR(yacht.rudderAngle, c.rudder, 1e-6f) << c.x;
  }
}

}  // namespace
}  // namespace kelvane
