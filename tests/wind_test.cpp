// The wandering wind and the wind shadow one yacht casts on the other.
#include "sailing/wind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "screen/game.h"
#include "model/angles.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::Rig;

constexpr float kShift = kPi * 0.0625f;  // the largest shift of one pass

TEST(UpdateWind, RunsOfThreeShiftsFromTheGun) {
  Rig rig;
  Rig reference;  // a second generator seeded alike, drawn in the same order
  rig.pc.Randomize(77);
  reference.pc.Randomize(77);
  RaceState& st = rig.st();
  st.windDirection = -kPi * 0.5f;
  st.windSpeed = 17;
  st.windShift = 0;

  std::vector<int> changedAt;
  float sense = 0;
  float direction = st.windDirection;
  float speed = st.windSpeed;
  for (int clock = 0; clock <= 23; ++clock) {
    st.raceClock = static_cast<float>(clock);
    const float before = st.windDirection;
    UpdateWind(rig.game);

    if (clock % 10 == 0) sense = reference.pc.Random() < 0.5f ? -1.0f : 1.0f;
    const float shift = reference.pc.Random();
    if (clock % 10 < 3) direction = NormaliseAngle(shift * sense * kShift + direction);
    speed = std::fmin(20.0f, std::fmax(15.0f, reference.pc.Random() * 2 + speed - 1));

    EXPECT_NEAR(st.windDirection, direction, 1e-6f) << clock;
    EXPECT_NEAR(st.windSpeed, speed, 1e-5f) << clock;
    if (st.windDirection != before) changedAt.push_back(clock);
    // The run counts down to 0: 3 at its start, then 2, 1, 0 after each pass.
    const int left = clock % 10 < 3 ? 2 - clock % 10 : 0;
    EXPECT_EQ(std::fabs(st.windShift), left) << clock;
  }
  EXPECT_EQ(changedAt, (std::vector<int>{0, 1, 2, 10, 11, 12, 20, 21, 22}));
}

TEST(UpdateWind, AllThreeShiftsOfARunGoTheSameWay) {
  Rig rig;
  rig.pc.Randomize(5);
  RaceState& st = rig.st();
  st.windDirection = 0.3f;
  st.windSpeed = 17;
  for (int run = 0; run < 8; ++run) {
    st.raceClock = 10.0f * run;
    float previous = st.windDirection;
    float sense = 0;
    for (int pass = 0; pass < 3; ++pass) {
      UpdateWind(rig.game);
      const float step = NormaliseAngle(st.windDirection - previous);
      EXPECT_LE(std::fabs(step), kShift + 1e-6f);
      if (pass == 0) sense = step > 0 ? 1.0f : -1.0f;
      EXPECT_GE(step * sense, 0) << run << " " << pass;
      previous = st.windDirection;
      st.raceClock += 1;
    }
  }
}

TEST(UpdateWind, BeforeTheGunOnlyTheSpeedWanders) {
  Rig rig;
  Rig reference;
  rig.pc.Randomize(-300);
  reference.pc.Randomize(-300);
  RaceState& st = rig.st();
  st.windDirection = -kPi * 0.5f;
  st.windSpeed = 16;
  float speed = 16;
  for (int clock = -20; clock < 0; ++clock) {
    st.raceClock = static_cast<float>(clock);
    UpdateWind(rig.game);
    reference.pc.Random();  // the shift of a wind that does not shift
    speed = std::fmin(20.0f, std::fmax(15.0f, reference.pc.Random() * 2 + speed - 1));
    EXPECT_EQ(st.windDirection, -kPi * 0.5f);
    EXPECT_NEAR(st.windSpeed, speed, 1e-5f);
  }
}

TEST(UpdateWind, SpeedStaysWithinFifteenAndTwenty) {
  for (float start : {15.0f, 20.0f}) {
    Rig rig;
    rig.pc.Randomize(start);
    RaceState& st = rig.st();
    st.windSpeed = start;
    st.windDirection = -kPi * 0.5f;
    bool sawLow = false;
    bool sawHigh = false;
    for (int clock = -28; clock < 300; ++clock) {
      st.raceClock = static_cast<float>(clock);
      UpdateWind(rig.game);
      ASSERT_GE(st.windSpeed, 15);
      ASSERT_LE(st.windSpeed, 20);
      sawLow = sawLow || st.windSpeed == 15;
      sawHigh = sawHigh || st.windSpeed == 20;
    }
    EXPECT_TRUE(sawLow || sawHigh);  // the bounds were reached, not merely never approached
  }
}

// Yacht 1 upwind with its mid-point at (105, 100); yacht 2 below it, the wind blowing down.
struct ShadowCase {
  const char* name;
  float otherX, otherY;  // yacht 2's stern (heading 0, so its mid-point is 5 to the right)
  int moved;             // the yacht being moved
  bool shadowed;
};
void PrintTo(const ShadowCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckWindShadowTest : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(CheckWindShadowTest, OnlyDownwindAndClose) {
  const ShadowCase& c = GetParam();
  Rig rig;
  RaceState& st = rig.st();
  st.boats[1].boatName = "AUSTRALIA II";
  st.boats[2].boatName = "LIBERTY";
  st.boats[1].posX = 100;
  st.boats[1].posY = 100;
  st.boats[2].posX = c.otherX;
  st.boats[2].posY = c.otherY;
  st.boat = c.moved;
  st.loopBoat = c.moved;
  const float wind = -kPi * 0.5f;
  st.windDirection = wind;

  float apparent = 7.5f;
  CheckWindShadow(rig.game, wind, apparent);

  EXPECT_EQ(apparent, c.shadowed ? 0 : 7.5f);
  EXPECT_EQ(st.inWindShadow, c.shadowed ? 1 : 0);
  // The tune, and the course boundary drawn again after the wedge is erased.
  EXPECT_EQ(rig.pc.Sound().Notes().empty(), !c.shadowed);
  EXPECT_EQ(rig.pc.Pixel(8, 100), c.shadowed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckWindShadowTest,
    ::testing::Values(ShadowCase{"FiftyUnitsDownwind", 100, 150, 2, true},
                      ShadowCase{"FiftyAndAHalfUnits", 100, 150.5f, 2, false},
                      // The upwind yacht is not shadowed by the one below it.
                      ShadowCase{"UpwindYachtFree", 100, 150, 1, false},
                      // Just inside and just outside Pi/16 of the wind, 40 units away.
                      ShadowCase{"InsideTheWedge", 100 + 40 * std::sin(0.19f),
                                 100 + 40 * std::cos(0.19f), 2, true},
                      ShadowCase{"OutsideTheWedge", 100 + 40 * std::sin(0.2f),
                                 100 + 40 * std::cos(0.2f), 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckWindShadow, UpwindYachtShadowsTheLowerOne) {
  // Yacht 2 above yacht 1: now yacht 1 is the one in the shadow.
  Rig rig;
  RaceState& st = rig.st();
  st.boats[1].posX = 100;
  st.boats[1].posY = 150;
  st.boats[2].posX = 100;
  st.boats[2].posY = 110;
  st.boat = 1;
  st.loopBoat = 1;
  float apparent = 3;
  CheckWindShadow(rig.game, -kPi * 0.5f, apparent);
  EXPECT_EQ(apparent, 0);
  st.boat = 2;
  st.loopBoat = 2;
  apparent = 3;
  CheckWindShadow(rig.game, -kPi * 0.5f, apparent);
  EXPECT_EQ(apparent, 3);
}

// The wedge is drawn and erased over a lit patch of screen, so the erasing cuts the wedge's
// outline into it: the cut shows where the wedge was. Yacht 1's mid-point is at (105, 100),
// pixel (105, 50); yacht 2 lies straight downwind of it.
struct WedgeCase {
  const char* name;
  float wind;
  float otherX, otherY, otherHeading;
  int left, top, right, bottom;  // every cut pixel lies in this rectangle
  int farX, farY;                // the arc straight downwind: a cut within 3 pixels of here
};
void PrintTo(const WedgeCase& c, std::ostream* os) {
  *os << c.name;
}

class ShadowWedgeTest : public ::testing::TestWithParam<WedgeCase> {};

TEST_P(ShadowWedgeTest, OutlinedDownwindOfTheShadowingYacht) {
  const WedgeCase& c = GetParam();
  Rig rig;
  RaceState& st = rig.st();
  st.boats[1].posX = 100;
  st.boats[1].posY = 100;
  st.boats[2].posX = c.otherX;
  st.boats[2].posY = c.otherY;
  st.boats[2].heading = c.otherHeading;
  st.boat = 2;
  st.loopBoat = 2;
  st.windDirection = c.wind;
  rig.pc.FilledBox(20, 20, 200, 100, 1);
  float apparent = 3;
  CheckWindShadow(rig.game, c.wind, apparent);
  ASSERT_EQ(apparent, 0);

  int cuts = 0;
  bool farCut = false;
  for (int y = 20; y <= 100; ++y) {
    for (int x = 20; x <= 200; ++x) {
      if (rig.pc.Pixel(x, y) != 0) continue;
      ++cuts;
      EXPECT_TRUE(x >= c.left && x <= c.right && y >= c.top && y <= c.bottom) << x << "," << y;
      farCut = farCut || (std::abs(x - c.farX) <= 3 && std::abs(y - c.farY) <= 3);
    }
  }
  EXPECT_GT(cuts, 20);
  EXPECT_TRUE(farCut);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowWedgeTest,
    ::testing::Values(
        // Wind down the course: a narrow wedge reaching 25 pixels down the screen.
        WedgeCase{"WindDown", -kPi * 0.5f, 105, 130, kPi * 0.5f, 92, 47, 118, 78, 105, 75},
        // Wind toward the right: the arc runs counter-clockwise across angle 0, the short way.
        WedgeCase{"WindRight", 0, 130, 100, 0, 102, 43, 158, 57, 155, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindShadowMessage, NamesBothYachtsPaddedTo62) {
  RaceState st;
  st.boats[1].boatName = "AUSTRALIA II";
  st.boats[2].boatName = "LIBERTY";
  EXPECT_EQ(WindShadowMessage(st, 2),
            " LIBERTY is in AUSTRALIA II's Wind Shadow " + std::string(20, ' '));
  EXPECT_EQ(WindShadowMessage(st, 1),
            " AUSTRALIA II is in LIBERTY's Wind Shadow " + std::string(20, ' '));
}

TEST(ShadowWedgeAngles, SpansTheWindDirection) {
  const ShadowWedge down = ShadowWedgeAngles(-kPi * 0.5f);
  EXPECT_NEAR(down.start, 1.5f * kPi - kShift, 1e-5f);
  EXPECT_NEAR(down.end, 1.5f * kPi + kShift, 1e-5f);
  // A wind toward the right of the screen: the arc crosses angle 0.
  const ShadowWedge right = ShadowWedgeAngles(0.05f);
  EXPECT_NEAR(right.start, 2 * kPi + 0.05f - kShift, 1e-5f);
  EXPECT_NEAR(right.end, 0.05f + kShift, 1e-5f);
}

}  // namespace
}  // namespace kelvane
