// The wandering wind and the wind shadow one yacht casts on the other.
#include "sailing/wind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "model/angles.h"
#include "tests/recording_seam.h"

namespace kelvane {
namespace {

using testing::RecordedRace;
using testing::SomeRandoms;

// The scripted numbers, drawn in the same order as the race draws them.
struct Reference {
  std::deque<float> numbers;
  float Random() {
    const float r = numbers.front();
    numbers.pop_front();
    return r;
  }
};

constexpr float kShift = kPi * 0.0625f;  // the largest shift of one pass

TEST(UpdateWind, RunsOfThreeShiftsFromTheGun) {
  RecordedRace rig;
  rig.seam.randoms = SomeRandoms(200, 77);
  Reference reference{rig.seam.randoms};  // the same numbers, drawn in the same order
  RaceState& st = rig.st;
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
    const bool shifting = st.windShift != 0;
    rig.seam.calls.clear();
    UpdateWind(rig.race);

    if (clock % 10 == 0) sense = reference.Random() < 0.5f ? -1.0f : 1.0f;
    const float shift = reference.Random();
    if (clock % 10 < 3) direction = NormaliseAngle(shift * sense * kShift + direction);
    speed = std::fmin(20.0f, std::fmax(15.0f, reference.Random() * 2 + speed - 1));

    EXPECT_NEAR(st.windDirection, direction, 1e-6f) << clock;
    EXPECT_NEAR(st.windSpeed, speed, 1e-5f) << clock;
    if (st.windDirection != before) changedAt.push_back(clock);
    // The run counts down to 0: 3 at its start, then 2, 1, 0 after each pass.
    const int left = clock % 10 < 3 ? 2 - clock % 10 : 0;
    EXPECT_EQ(std::fabs(st.windShift), left) << clock;

    // The arrow is erased while a run goes on and when one starts, and drawn anew at the end.
    const std::vector<testing::SeamCall> arrows = rig.seam.Of("DrawWindArrow");
    ASSERT_FALSE(arrows.empty());
    const int erased = (shifting ? 1 : 0) + (clock % 10 == 0 ? 1 : 0);
    EXPECT_EQ(static_cast<int>(arrows.size()), erased + 1) << clock;
    for (std::size_t k = 0; k + 1 < arrows.size(); ++k) EXPECT_EQ(arrows[k].number, 0) << clock;
    EXPECT_EQ(rig.seam.calls.back().name, "DrawWindArrow");
    EXPECT_EQ(arrows.back().number, 1);
    EXPECT_EQ(st.drawColour, 1);
  }
  EXPECT_EQ(changedAt, (std::vector<int>{0, 1, 2, 10, 11, 12, 20, 21, 22}));
}

TEST(UpdateWind, AllThreeShiftsOfARunGoTheSameWay) {
  RecordedRace rig;
  rig.seam.randoms = SomeRandoms(100, 5);
  RaceState& st = rig.st;
  st.windDirection = 0.3f;
  st.windSpeed = 17;
  for (int run = 0; run < 8; ++run) {
    st.raceClock = 10.0f * run;
    float previous = st.windDirection;
    float sense = 0;
    for (int pass = 0; pass < 3; ++pass) {
      UpdateWind(rig.race);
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
  RecordedRace rig;
  rig.seam.randoms = SomeRandoms(40, 300);
  Reference reference{rig.seam.randoms};
  RaceState& st = rig.st;
  st.windDirection = -kPi * 0.5f;
  st.windSpeed = 16;
  float speed = 16;
  for (int clock = -20; clock < 0; ++clock) {
    st.raceClock = static_cast<float>(clock);
    UpdateWind(rig.race);
    reference.Random();  // the shift of a wind that does not shift
    speed = std::fmin(20.0f, std::fmax(15.0f, reference.Random() * 2 + speed - 1));
    EXPECT_EQ(st.windDirection, -kPi * 0.5f);
    EXPECT_NEAR(st.windSpeed, speed, 1e-5f);
  }
}

TEST(UpdateWind, SpeedStaysWithinFifteenAndTwenty) {
  for (float start : {15.0f, 20.0f}) {
    RecordedRace rig;
    rig.seam.randoms = SomeRandoms(1000, static_cast<std::uint32_t>(start));
    RaceState& st = rig.st;
    st.windSpeed = start;
    st.windDirection = -kPi * 0.5f;
    bool sawLow = false;
    bool sawHigh = false;
    for (int clock = -28; clock < 300; ++clock) {
      st.raceClock = static_cast<float>(clock);
      UpdateWind(rig.race);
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
  RecordedRace rig;
  RaceState& st = rig.st;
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
  CheckWindShadow(rig.race, wind, apparent);

  EXPECT_EQ(apparent, c.shadowed ? 0 : 7.5f);
  EXPECT_EQ(st.inWindShadow, c.shadowed ? 1 : 0);
  // The tune, and the course boundary drawn again after the wedge is erased.
  EXPECT_EQ(rig.seam.Tunes(RaceTune::kWindShadow), c.shadowed ? 1 : 0);
  EXPECT_EQ(rig.seam.Called("ShowCourseBoundary"), c.shadowed);
  if (!c.shadowed) {
    EXPECT_TRUE(rig.seam.calls.empty());
  }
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
  RecordedRace rig;
  RaceState& st = rig.st;
  st.boats[1].posX = 100;
  st.boats[1].posY = 150;
  st.boats[2].posX = 100;
  st.boats[2].posY = 110;
  st.boat = 1;
  st.loopBoat = 1;
  float apparent = 3;
  CheckWindShadow(rig.race, -kPi * 0.5f, apparent);
  EXPECT_EQ(apparent, 0);
  st.boat = 2;
  st.loopBoat = 2;
  apparent = 3;
  CheckWindShadow(rig.race, -kPi * 0.5f, apparent);
  EXPECT_EQ(apparent, 3);
}

TEST(CheckWindShadow, ShownThenErasedInOrder) {
  // Yacht 2 fifty units straight downwind of yacht 1: the wedge goes up about yacht 1's mid
  // point, the message and the tune follow and are read in the pause; then the wedge is erased
  // and what it may have cut, the boundary and both yachts, is drawn again.
  RecordedRace rig;
  RaceState& st = rig.st;
  st.boats[1].boatName = "AUSTRALIA II";
  st.boats[2].boatName = "LIBERTY";
  st.boats[1].posX = 100;
  st.boats[1].posY = 100;
  st.boats[2].posX = 100;
  st.boats[2].posY = 150;
  st.boat = 2;
  st.loopBoat = 2;
  const float wind = -kPi * 0.5f;
  float apparent = 3;
  CheckWindShadow(rig.race, wind, apparent);
  ASSERT_EQ(apparent, 0);
  EXPECT_EQ(rig.seam.Names(),
            (std::vector<std::string>{"DrawWindShadow", "ShowTopLine", "PlayTune",
                                      "PauseThenShowMarkersLine", "DrawWindShadow",
                                      "ShowCourseBoundary", "DrawBothBoatMarkers"}));
  EXPECT_EQ(rig.seam.Of("ShowTopLine")[0].text, WindShadowMessage(st, 2));
  EXPECT_EQ(rig.seam.Tunes(RaceTune::kWindShadow), 1);
  const std::vector<testing::SeamCall> wedges = rig.seam.Of("DrawWindShadow");
  const ShadowWedge edges = ShadowWedgeAngles(wind);
  for (std::size_t k = 0; k < wedges.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(wedges[k].number, k == 0 ? 1 : 0);  // drawn, then erased
    EXPECT_EQ(wedges[k].point.x, 105);            // yacht 1's mid point
    EXPECT_EQ(wedges[k].point.y, 100);
    EXPECT_EQ(wedges[k].radius, kShadowLength);
    EXPECT_EQ(wedges[k].edges.start, edges.start);
    EXPECT_EQ(wedges[k].edges.end, edges.end);
  }
}

// The wedge lies about the shadowing yacht's mid point, whichever yacht is moved.
struct WedgeCase {
  const char* name;
  float wind;
  float otherX, otherY, otherHeading;
  float centreX, centreY;
};
void PrintTo(const WedgeCase& c, std::ostream* os) {
  *os << c.name;
}

class ShadowWedgeTest : public ::testing::TestWithParam<WedgeCase> {};

TEST_P(ShadowWedgeTest, AboutTheShadowingYacht) {
  const WedgeCase& c = GetParam();
  RecordedRace rig;
  RaceState& st = rig.st;
  st.boats[1].posX = 100;
  st.boats[1].posY = 100;
  st.boats[2].posX = c.otherX;
  st.boats[2].posY = c.otherY;
  st.boats[2].heading = c.otherHeading;
  st.boat = 2;
  st.loopBoat = 2;
  st.windDirection = c.wind;
  float apparent = 3;
  CheckWindShadow(rig.race, c.wind, apparent);
  ASSERT_EQ(apparent, 0);
  const std::vector<testing::SeamCall> wedges = rig.seam.Of("DrawWindShadow");
  ASSERT_EQ(wedges.size(), 2u);
  EXPECT_NEAR(wedges[0].point.x, c.centreX, 1e-4f);
  EXPECT_NEAR(wedges[0].point.y, c.centreY, 1e-4f);
  EXPECT_EQ(wedges[0].edges.start, ShadowWedgeAngles(c.wind).start);
  EXPECT_EQ(wedges[0].edges.end, ShadowWedgeAngles(c.wind).end);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowWedgeTest,
    ::testing::Values(
        // Wind down the course: yacht 1 above shadows yacht 2 below.
        WedgeCase{"WindDown", -kPi * 0.5f, 105, 130, kPi * 0.5f, 105, 100},
        // Wind toward the right: yacht 1 on the left shadows yacht 2 to its right.
        WedgeCase{"WindRight", 0, 130, 100, 0, 105, 100}),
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
