// The point each yacht steers for: round the marks, to the finish, and the plan before the gun.
#include "sailing/waypoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "model/angles.h"
#include "tests/recording_seam.h"

namespace kelvane {
namespace {

using testing::RecordedRace;

struct Point {
  float x;
  float y;
};

// Runs UpdateWaypoint for yacht 1 and reads back the waypoint from the vector it left (bow to
// waypoint, y up).
Point WaypointOf(RecordedRace& rig) {
  UpdateWaypoint(rig.race);
  const RaceState& st = rig.st;
  const BoatState& yacht = st.boats[1];
  return {st.pointBX + yacht.posX + 10 * std::cos(yacht.heading),
          yacht.posY - st.pointBY - 10 * std::sin(yacht.heading)};
}

RecordedRace& Prepare(RecordedRace& rig, float x, float y, float speed, float legStatus) {
  RaceState& st = rig.st;
  st.boat = 1;
  st.loopBoat = 1;
  st.timeScale = 2;
  st.clockAtSetup = -29;
  st.raceClock = 5;
  BoatState& yacht = st.boats[1];
  yacht.posX = x;
  yacht.posY = y;
  yacht.speed = speed;
  yacht.heading = 0;
  yacht.legStatus = legStatus;
  return rig;
}

TEST(UpdateWaypoint, MeasuresFromTheBow) {
  RecordedRace rig;
  Prepare(rig, 300, 200, 4, 1);          // sailing for (360, 110)
  rig.st.boats[1].heading = kPi * 0.5f;  // bow at (300, 190)
  UpdateWaypoint(rig.race);
  const RaceState& st = rig.st;
  EXPECT_NEAR(st.pointBX, 60, 1e-4f);
  EXPECT_NEAR(st.pointBY, 80, 1e-4f);
  EXPECT_NEAR(st.polarRadius, 100, 1e-4f);
  EXPECT_NEAR(st.polarAngle, std::atan2(80.0f, 60.0f), 1e-6f);
  // Passes at the present speed: 0.5144 x timeScale x speed units a pass.
  EXPECT_NEAR(st.passesToWaypoint, 1.944012f * 100 / 8, 1e-4f);
}

TEST(UpdateWaypoint, PassesToWaypoint) {
  RecordedRace rig;
  Prepare(rig, 300, 200, 0, 1);
  UpdateWaypoint(rig.race);
  EXPECT_EQ(rig.st.passesToWaypoint, 100);  // at rest
  rig.st.boats[1].speed = -2;
  UpdateWaypoint(rig.race);
  EXPECT_LT(rig.st.passesToWaypoint, 0);  // astern
  EXPECT_NEAR(rig.st.passesToWaypoint, -1.944012f * rig.st.polarRadius / 4, 1e-4f);
}

struct LegCase {
  float legStatus;
  Point waypoint;
};
void PrintTo(const LegCase& c, std::ostream* os) {
  *os << "leg status " << c.legStatus;
}

class LegWaypointTest : public ::testing::TestWithParam<LegCase> {};

TEST_P(LegWaypointTest, LeavesTheMarkOnTheLeft) {
  RecordedRace rig;
  Prepare(rig, 250, 200, 3, GetParam().legStatus);
  const Point p = WaypointOf(rig);
  EXPECT_NEAR(p.x, GetParam().waypoint.x, 1e-3f);
  EXPECT_NEAR(p.y, GetParam().waypoint.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Legs, LegWaypointTest,
    ::testing::Values(LegCase{1, {360, 110}}, LegCase{11, {360, 90}}, LegCase{21, {330, 90}},
                      LegCase{2, {160, 90}}, LegCase{12, {140, 90}}, LegCase{22, {140, 110}},
                      LegCase{3, {140, 290}}, LegCase{13, {140, 310}}, LegCase{23, {160, 310}},
                      LegCase{4, {360, 110}}, LegCase{14, {360, 90}}, LegCase{24, {340, 90}},
                      LegCase{5, {140, 290}}, LegCase{15, {140, 310}}, LegCase{25, {160, 310}},
                      LegCase{6, {360, 110}}, LegCase{16, {360, 90}}, LegCase{7, {360, 0}},
                      // An early starter goes back below the line.
                      LegCase{-1, {250, 380}}));

TEST(UpdateWaypoint, FinishedYachtIsStopped) {
  RecordedRace rig;
  Prepare(rig, 400, 40, 6, 17);
  RaceState& st = rig.st;
  BoatState& yacht = st.boats[1];
  yacht.sailPlan = 3;
  yacht.rudderAngle = kPi * 0.125f;
  yacht.heelAngle = -0.4f;
  st.passesToWaypoint = 42;
  st.pointBX = -7;
  UpdateWaypoint(rig.race);
  EXPECT_EQ(yacht.legStatus, 27);
  EXPECT_EQ(yacht.speed, 0);
  EXPECT_EQ(yacht.sailPlan, 0);
  EXPECT_NEAR(yacht.sailTension, kPi * 0.125f, 1e-7f);
  EXPECT_EQ(yacht.rudderAngle, 0);
  EXPECT_EQ(yacht.heelAngle, 0);
  EXPECT_EQ(st.passesToWaypoint, 42);  // nothing measured
  EXPECT_EQ(st.pointBX, -7);
  // The trace hears of the change; nothing is shown.
  ASSERT_EQ(rig.seam.calls.size(), 1u);
  const testing::SeamCall& change = rig.seam.calls[0];
  EXPECT_EQ(change.name, "LegStatusChanged");
  EXPECT_EQ(change.number, 1);
  EXPECT_EQ(change.from, 17);
  EXPECT_EQ(change.to, 27);
}

TEST(UpdateWaypoint, StatusesWithoutAWaypointOfTheirOwnFollowThePlanBeforeTheGun) {
  // Early in the count-down left of the middle the plan keeps clear at (200, 340): so do a
  // yacht parked after the finish, and codes the rounding table never gives.
  for (float legStatus : {0.0f, 27.0f, 26.0f, 8.0f, 30.0f, 1.5f}) {
    SCOPED_TRACE(legStatus);
    RecordedRace rig;
    Prepare(rig, 320, 360, 5, legStatus);
    rig.st.raceClock = -15;
    const Point p = WaypointOf(rig);
    EXPECT_NEAR(p.x, 200, 1e-3f);
    EXPECT_NEAR(p.y, 340, 1e-3f);
    EXPECT_EQ(rig.st.boats[1].legStatus, legStatus);
  }
}

struct PreStartCase {
  const char* name;
  float x, y, speed, raceClock;
  Point waypoint;
};
void PrintTo(const PreStartCase& c, std::ostream* os) {
  *os << c.name;
}

class PreStartTest : public ::testing::TestWithParam<PreStartCase> {};

TEST_P(PreStartTest, ChoosesTheWaypoint) {
  const PreStartCase& c = GetParam();
  RecordedRace rig;
  Prepare(rig, c.x, c.y, c.speed, 0);
  rig.st.raceClock = c.raceClock;  // the count-down began at -29
  const Point p = WaypointOf(rig);
  EXPECT_NEAR(p.x, c.waypoint.x, 1e-3f);
  EXPECT_NEAR(p.y, c.waypoint.y, 1e-3f);
}

// At y = 360 and speed 5 the bow needs 14 passes to climb to y = 300 close-hauled; at speed 10
// it needs 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreStartTest,
    ::testing::Values(
        // First half of the count-down: keep clear of the middle of the line.
        PreStartCase{"KeepClearLeft", 320, 360, 5, -15, {200, 340}},
        PreStartCase{"KeepClearRight", 380, 360, 5, -20, {500, 340}},
        PreStartCase{"KeepClearAtMiddle", 350, 360, 5, -20, {350, 340}},
        // Far from the middle the keep-clear waypoint does not apply.
        PreStartCase{"FarLeftHolds", 240, 360, 5, -20, {350, 295}},
        // Second half: hold near the line while time remains, then go.
        PreStartCase{"HoldLeftOfMiddle", 320, 360, 5, -14, {350, 295}},
        PreStartCase{"GoWhenTimeIsShort", 320, 360, 5, -13, {360, 110}},
        PreStartCase{"HoldRightOfMiddle", 400, 360, 5, -14, {350, 305}},
        // At rest: straight for the first mark.
        PreStartCase{"AtRest", 320, 360, 0, -5, {360, 110}},
        // Fewer than 4 passes from x = 490: the keep-clear waypoint is skipped.
        PreStartCase{"NearEastEnd", 449, 360, 10, -15, {350, 305}},
        PreStartCase{"JustFarEnoughFromEastEnd", 448, 360, 10, -15, {500, 340}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateWaypoint, AfterTheGunTheFirstMark) {
  RecordedRace rig;
  Prepare(rig, 320, 360, 5, 0);
  rig.st.raceClock = 0;
  const Point p = WaypointOf(rig);
  EXPECT_NEAR(p.x, 360, 1e-3f);
  EXPECT_NEAR(p.y, 110, 1e-3f);
}

}  // namespace
}  // namespace kelvane
