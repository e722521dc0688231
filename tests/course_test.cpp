// The fixed course: the hull's reference points, the buoys of each leg, and on which side of a
// yacht the buoy of its leg lies.
#include "rules/course.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/angles.h"
#include "model/race_state.h"

namespace kelvane {
namespace {

TEST(PointAhead, MidAndBowLieAlongTheHeading) {
  BoatState yacht;
  yacht.posX = 200;
  yacht.posY = 300;
  yacht.heading = kPi * 0.5f;  // up the screen
  const CoursePoint mid = MidPoint(yacht);
  const CoursePoint bow = BowPoint(yacht);
  EXPECT_NEAR(mid.x, 200, 1e-5f);
  EXPECT_FLOAT_EQ(mid.y, 295);
  EXPECT_NEAR(bow.x, 200, 1e-5f);
  EXPECT_FLOAT_EQ(bow.y, 290);
  yacht.heading = kPi;  // facing left
  EXPECT_FLOAT_EQ(BowPoint(yacht).x, 190);
  EXPECT_NEAR(BowPoint(yacht).y, 300, 1e-5f);
}

// The stern taken straight from the position is where PointAhead(b, 0) lands, to the bit but
// for the sign of a zero, and no point at all when the heading is not a number either.
TEST(PointAhead, TheSternIsWhereNothingAheadLands) {
  BoatState yacht;
  for (float heading : {0.0f, 1.0f, -2.5f, kPi, 3.0f * kPi, -0.0f, 1e30f}) {
    for (float x : {0.0f, -0.0f, 123.456f, -7.5f}) {
      yacht.posX = x;
      yacht.posY = 250.125f;
      yacht.heading = heading;
      const CoursePoint stern = SternPoint(yacht), ahead = PointAhead(yacht, 0);
      EXPECT_EQ(stern.x, ahead.x) << heading << " " << x;  // -0 equals 0
      EXPECT_EQ(stern.y, ahead.y) << heading << " " << x;
    }
  }
  for (float heading : {NAN, INFINITY}) {
    yacht.heading = heading;
    EXPECT_TRUE(std::isnan(SternPoint(yacht).x));
  }
}

struct LegRow {
  int leg;
  bool hasTarget;
  CoursePoint target;  // MarkBearing aims at
  CoursePoint filled;  // at the start of a turn
  bool hollowAtEnd;    // redrawn hollow at the end of a turn
  bool hasRounded;     // redrawn hollow when the leg begins
  CoursePoint rounded;
};

TEST(CourseTable, EachLegNamesItsBuoys) {
  const LegRow rows[] = {
      {-1, true, kBuoy3, kBuoy1, true, false, {}},   {0, true, kBuoy3, kBuoy1, true, false, {}},
      {1, true, kBuoy1, kBuoy1, true, false, {}},    {2, true, kBuoy2, kBuoy2, true, true, kBuoy1},
      {3, true, kBuoy3, kBuoy3, true, true, kBuoy2}, {4, true, kBuoy1, kBuoy1, true, true, kBuoy3},
      {5, true, kBuoy3, kBuoy3, true, true, kBuoy1}, {6, true, kBuoy1, kBuoy1, false, true, kBuoy3},
      {7, false, {}, kBuoy1, true, true, kBuoy1},
  };
  for (const LegRow& r : rows) {
    SCOPED_TRACE(r.leg);
    CoursePoint p{-5, -5};
    ASSERT_EQ(MarkBearingTarget(r.leg, p), r.hasTarget);
    if (r.hasTarget) {
      EXPECT_EQ(p.x, r.target.x);
      EXPECT_EQ(p.y, r.target.y);
    }
    const CoursePoint f = FilledBuoy(r.leg);
    EXPECT_EQ(f.x, r.filled.x);
    EXPECT_EQ(f.y, r.filled.y);
    p = {-5, -5};
    ASSERT_EQ(HollowBuoyAtTurnEnd(r.leg, p), r.hollowAtEnd);
    if (r.hollowAtEnd) {  // the buoy that was filled goes back to hollow
      EXPECT_EQ(p.x, r.filled.x);
      EXPECT_EQ(p.y, r.filled.y);
    }
    p = {-5, -5};
    ASSERT_EQ(BuoyJustRounded(r.leg, p), r.hasRounded);
    if (r.hasRounded) {
      EXPECT_EQ(p.x, r.rounded.x);
      EXPECT_EQ(p.y, r.rounded.y);
    }
  }
}

struct BearingCase {
  const char* name;
  float legStatus;
  float refX, refY;
  float heading;
  float rel;  // expected relative bearing
};

TEST(MarkBearing, RelativeBearingOfTheLegsBuoy) {
  const BearingCase cases[] = {
      // Buoy1 10 right and 10 up from the reference point: bearing Pi/4.
      {"heading up, buoy on the right", 1, 340, 110, kPi * 0.5f, -kPi * 0.25f},
      {"heading left, buoy on the right", 1, 340, 110, kPi, -kPi * 0.75f},
      {"heading right, buoy to port", 1, 340, 110, 0, kPi * 0.25f},
      {"dead ahead", 1, 340, 110, kPi * 0.25f, 0},
      {"phase counts for nothing", 21, 340, 110, 0, kPi * 0.25f},
      {"leg 0 aims at the west end of the line", 0, 140, 310, 0, kPi * 0.25f},
      {"an early starter as well", -1, 160, 290, 0, -kPi * 0.75f},
      {"mark 2", 2, 160, 110, kPi * 0.5f, kPi * 0.25f},
      {"mark 5", 15, 140, 290, 0, -kPi * 0.25f},
  };
  for (const BearingCase& c : cases) {
    SCOPED_TRACE(c.name);
    RaceState st;
    st.boat = 2;
    st.boats[2].legStatus = c.legStatus;
    st.boats[2].heading = c.heading;
    st.boats[2].posX = 0;  // the bearing is taken from markRef, not from the yacht
    st.boats[2].posY = 0;
    st.markRefX = c.refX;
    st.markRefY = c.refY;
    EXPECT_NEAR(MarkBearing(st), c.rel, 1e-5f);
    EXPECT_NEAR(st.workAngle, c.rel, 1e-5f);
    EXPECT_NEAR(st.polarRadius, 14.142136f, 1e-4f);
    EXPECT_NEAR(std::fabs(st.pointBX), 10, 1e-5f);
    EXPECT_NEAR(std::fabs(st.pointBY), 10, 1e-5f);
  }
}

TEST(MarkBearing, DeadAheadCountsAsToPort) {
  RaceState st;
  st.boat = 1;
  st.boats[1].legStatus = 1;
  st.boats[1].heading = kPi * 0.5f;
  st.markRefX = 350;
  st.markRefY = 150;  // straight below Buoy1
  EXPECT_GE(MarkBearing(st), 0);
}

TEST(MarkBearing, FinishedYachtLeavesTheWorkingValues) {
  RaceState st;
  st.boat = 1;
  st.boats[1].legStatus = 17;
  st.markRefX = 10;
  st.markRefY = 10;
  st.workAngle = 1.5f;
  st.polarAngle = 2.5f;
  st.polarRadius = 3.5f;
  st.pointBX = 4.5f;
  MarkBearing(st);
  EXPECT_EQ(st.workAngle, 1.5f);
  EXPECT_EQ(st.polarAngle, 2.5f);
  EXPECT_EQ(st.polarRadius, 3.5f);
  EXPECT_EQ(st.pointBX, 4.5f);
}

}  // namespace
}  // namespace kelvane
