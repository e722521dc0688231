// Which yacht keeps clear when the two are about to meet, what the crews call, and how the
// computer's give-way yacht is steered.
#include "rules/right_of_way.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/angles.h"
#include "tests/recording_seam.h"

namespace kelvane {
namespace {

using testing::RecordedRace;

struct Meeting : RecordedRace {
  Meeting() {
    st.boats[1].boatName = "AUSTRALIA II";
    st.boats[2].boatName = "LIBERTY";
    st.timeScale = 2;
    st.boat = 1;
    st.loopBoat = 1;
  }
  // Yacht i on heading h, `d` units from the crossing point (128, 200) (negative: the point is
  // astern), at the speed that brings it there in `t` passes. For courses east and north the
  // crossing point comes out exact: 128 times the tangent of the northward course is.
  void Approach(int i, float h, float d, float t) {
    BoatState& y = st.boats[i];
    y.heading = h;
    y.posX = 128 - d * std::cos(h);
    y.posY = 200 + d * std::sin(h);
    y.speed = 1.944012f * d / (st.timeScale * t);
  }
  bool Paused() const { return seam.Called("PauseThenShowMarkersLine"); }
  // A call is written over the markers line and the markers line comes back after the pause:
  // the call is what stands on the top line when the pause begins (blank when nothing was
  // written), and empty when there was no pause.
  std::string Call() const {
    std::string line(62, ' ');
    for (const testing::SeamCall& c : seam.calls) {
      if (c.name == "PauseThenShowMarkersLine") return line;
      if (c.name == "ShowTopLine") line = c.text.substr(0, 62);
    }
    return "";
  }
};

std::string Line62(const std::string& s) {
  return s + std::string(62 - s.size(), ' ');
}

const std::string kOneCalls = Line62(" AUSTRALIA II's Crew shouts  \" GET OUT OF OUR WAY \" ");
const std::string kTwoCalls = Line62(" LIBERTY's Crew shouts  \" GET OUT OF OUR WAY \" ");
const std::string kTwoMoves = Line62(" LIBERTY's Crew shouts  \" ALL RIGHT WE'LL MOVE \" ");
const std::string kOneMoves = Line62(" AUSTRALIA II's Crew shouts  \" ALL RIGHT WE'LL MOVE \" ");
const std::string kOneHasWay = Line62(" AUSTRALIA II has right of way ");
const std::string kTwoHasWay = Line62(" LIBERTY has right of way ");

struct Crossing {
  const char* name;
  float playMode;
  int current;
  float d1, t1;  // yacht 1 sails east
  float d2, t2;  // yacht 2 sails north
  std::string call;
  float avoid;
};

TEST(CheckRightOfWay, CrossingCourses) {
  const Crossing cases[] = {
      {"equal t: the current yacht calls", 0, 1, 40, 3, 40, 3, kOneCalls, 10},
      {"equal t, the other yacht current", 0, 2, 40, 3, 40, 3, kTwoCalls, 10},
      {"50 units ahead of both is in reach", 0, 2, 50, 3, 50, 3, kTwoCalls, 10},
      {"51 units ahead is too far", 0, 1, 40, 3, 51, 3, "", 10},
      {"50 ahead of one, 51 astern of the other", 0, 1, 50, 3, -51, -3, "", 10},
      {"t2 = 9 is too long", 0, 1, 30, 3, 30, 9, "", 10},
      {"t1 = 3, t2 = 6: yacht 1 first", 0, 1, 30, 3, 30, 6, kOneCalls, 10},
      {"t1 = 3, t2 = 6: yacht 2 gives way", 0, 2, 30, 3, 30, 6, kTwoMoves, 0},
      {"t1 = 6, t2 = 3: yacht 1 gives way", 1, 1, 30, 6, 30, 3, kOneMoves, 0},
      {"times 8 apart", 0, 1, 10, -3, 30, 5, "", 10},
      {"right of way but the other has passed", 0, 1, 10, 2, -10, -3, "", 10},
      {"give way after passing the point", 0, 1, -30, -5, 10, 2, "", 10},
      {"two players, equal t names boat 1", 2, 2, 40, 3, 40, 3, kOneHasWay, 10},
      {"two players, yacht 2 first", 2, 1, 30, 6, 30, 3, kTwoHasWay, 10},
      {"two players, one t negative", 2, 1, 30, 3, -30, -3, "", 10},
  };
  for (const Crossing& c : cases) {
    SCOPED_TRACE(c.name);
    Meeting m;
    m.st.playMode = c.playMode;
    m.st.boat = static_cast<float>(c.current);
    m.st.loopBoat = m.st.boat;
    m.Approach(1, 0, c.d1, c.t1);
    m.Approach(2, kPi * 0.5f, c.d2, c.t2);
    CheckRightOfWay(m.race);
    EXPECT_EQ(m.Call(), c.call);
    EXPECT_EQ(m.st.avoidCommand, c.avoid);
    // The yacht named in a two-player call is held in `boat` only while the call is built.
    EXPECT_EQ(m.st.boat, c.current);
    if (c.call.empty()) {
      EXPECT_FALSE(m.Paused());
      EXPECT_EQ(m.st.boats[1].rudderAngle, 0);
      EXPECT_EQ(m.st.boats[2].rudderAngle, 0);
    } else {
      // The call is shown, then sounded (all but the give-way yacht's "we'll move"), then read
      // in the pause before the markers line comes back.
      const bool sounded = c.call.find("MOVE") == std::string::npos;
      const std::vector<std::string> shown{"ShowTopLine", "PauseThenShowMarkersLine"};
      const std::vector<std::string> sung{"ShowTopLine", "PlayTune", "PauseThenShowMarkersLine"};
      EXPECT_EQ(m.seam.Names(), sounded ? sung : shown);
      EXPECT_EQ(m.seam.Tunes(RaceTune::kCrewCall), sounded ? 1 : 0);
    }
  }
}

TEST(CheckRightOfWay, GiveWayYachtHoldsCourseWhenTheOtherIsAboutToCross) {
  Meeting m;
  m.st.boat = 2;
  m.Approach(1, 0, 5, 0.5f);
  m.Approach(2, kPi * 0.5f, 40, 4);
  m.st.boats[2].rudderAngle = kPi * 0.125f;
  CheckRightOfWay(m.race);
  EXPECT_EQ(m.st.avoidCommand, 0);
  EXPECT_EQ(m.st.boats[2].rudderAngle, 0);
  EXPECT_FALSE(m.Paused());  // nothing shown
  EXPECT_FALSE(m.seam.Called("ShowTopLine"));
  EXPECT_EQ(m.st.scratchText, "'s Crew shouts ");  // the call was begun, never finished
}

TEST(CheckRightOfWay, GiveWayYachtStepsItsRudderAway) {
  struct Case {
    float heading;  // of the give-way yacht 2; yacht 1 sails east
    float rudder;
    float after;
  };
  const float s = kPi * 0.0625f;
  const Case cases[] = {
      // Turning to the right for a yacht crossing from the right ...
      {kPi * 0.25f, -2 * s, 0},
      {kPi * 0.25f, 0, s},
      {kPi * 0.25f, 3 * s, 4 * s},
      {kPi * 0.25f, 4 * s, 4 * s},
      {-kPi * 0.75f, 0, s},
      // ... and to the left otherwise.
      {kPi * 0.75f, 2 * s, 0},
      {kPi * 0.75f, 0, -s},
      {-kPi * 0.25f, -3 * s, -4 * s},
      {-kPi * 0.25f, -4 * s, -4 * s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.heading << " " << c.rudder);
    Meeting m;
    m.st.boat = 2;
    m.Approach(1, 0, 30, 3);
    m.Approach(2, c.heading, 30, 6);
    m.st.boats[2].rudderAngle = c.rudder;
    CheckRightOfWay(m.race);
    EXPECT_EQ(m.Call(), kTwoMoves);
    EXPECT_EQ(m.st.avoidCommand, 0);
    EXPECT_NEAR(m.st.boats[2].rudderAngle, c.after, 1e-6f);
    EXPECT_EQ(m.st.boats[1].rudderAngle, 0);
  }
}

struct Quarters {
  const char* name;
  float playMode;
  float h1, h2;
  float x2, y2;  // yacht 1 sits at (100, 200)
  float speed1;
  float rudder1, rudder2;
  float avoid;
  float rudder1After;
  bool paused;
};

TEST(CheckRightOfWay, CloseQuartersOnNearlyParallelCourses) {
  const float s = kPi * 0.0625f;
  const Quarters cases[] = {
      {"dead ahead: steer off to the left", 0, 0, 0, 110, 200, 5, 0, 0, 0, -s, true},
      {"just left of dead ahead: steer right", 0, 0, 0, 110, 199, 5, 0, 0, 0, s, true},
      {"ahead on the left", 0, 0, 0, 110, 195, 5, 0, 0, 1, 0, false},
      {"ahead on the right", 0, 0, 0, 110, 205, 5, 0, 0, -1, 0, false},
      {"the other already turns away", 0, 0, 0, 110, 195, 5, 0, -s, 10, 0, false},
      {"turning away, but our rudder is over", 0, 0, 0, 110, 195, 5, s, -s, 1, s, false},
      {"more than 2 passes off", 0, 0, 0, 125, 200, 5, 0, 0, 10, 0, false},
      {"abaft the beam", 0, 0, 0, 99, 190, 5, 0, 0, 10, 0, false},
      {"courses not nearly parallel", 0, 0, 0.21f, 110, 195, 5, 0, 0, 10, 0, false},
      {"stopped", 0, 0, 0, 110, 200, 0, 0, 0, 10, 0, false},
      {"two players steer themselves", 2, 0, 0, 110, 200, 5, 0, 0, 10, 0, false},
  };
  for (const Quarters& c : cases) {
    SCOPED_TRACE(c.name);
    Meeting m;
    m.st.playMode = c.playMode;
    BoatState& one = m.st.boats[1];
    BoatState& two = m.st.boats[2];
    one.posX = 100;
    one.posY = 200;
    one.heading = c.h1;
    one.speed = c.speed1;
    one.rudderAngle = c.rudder1;
    two.posX = c.x2;
    two.posY = c.y2;
    two.heading = c.h2;
    two.speed = 5;
    two.rudderAngle = c.rudder2;
    CheckRightOfWay(m.race);
    EXPECT_EQ(m.st.avoidCommand, c.avoid);
    EXPECT_NEAR(one.rudderAngle, c.rudder1After, 1e-6f);
    EXPECT_EQ(two.rudderAngle, c.rudder2);
    EXPECT_EQ(m.Paused(), c.paused);
    if (c.paused) {  // a pause and the markers line again, but no call
      EXPECT_EQ(m.Call(), std::string(62, ' '));
      EXPECT_EQ(m.seam.Names(), std::vector<std::string>{"PauseThenShowMarkersLine"});
    } else {
      EXPECT_TRUE(m.seam.calls.empty());
    }
  }
}

TEST(CheckRightOfWay, StoppedYachtGetsNoCrossingVerdict) {
  Meeting m;
  m.Approach(1, 0, 30, 3);
  m.Approach(2, kPi * 0.5f, 30, 3);
  m.st.boats[2].speed = 0;
  m.st.avoidCommand = 0;
  CheckRightOfWay(m.race);
  EXPECT_EQ(m.st.avoidCommand, 10);
  EXPECT_FALSE(m.Paused());
}

TEST(CheckRightOfWay, EqualHeadingsSkipTheCrossing) {
  // Same heading, one behind the other well apart: no crossing point, no call.
  Meeting m;
  m.st.boats[1].posX = 100;
  m.st.boats[1].posY = 200;
  m.st.boats[2].posX = 100;
  m.st.boats[2].posY = 230;
  m.st.boats[1].heading = m.st.boats[2].heading = kPi * 0.25f;
  m.st.boats[1].speed = m.st.boats[2].speed = 5;
  CheckRightOfWay(m.race);
  EXPECT_EQ(m.st.avoidCommand, 10);
  EXPECT_FALSE(m.Paused());
}

}  // namespace
}  // namespace kelvane
