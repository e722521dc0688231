// The endings of a race before the finish: off the course, collisions with their protest, a
// capsize; and the boundary and buoy display at the end of each turn.
#include "rules/incidents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "model/angles.h"
#include "model/race_over.h"
#include "tests/recording_seam.h"

namespace kelvane {
namespace {

using testing::RecordedRace;

void Name(RecordedRace& rig) {
  RaceState& st = rig.st;
  st.boats[1].boatName = "AUSTRALIA II";
  st.boats[2].boatName = "LIBERTY";
  st.timeScale = 2;
  st.raceClock = 20;
}

void Place(RecordedRace& rig, int b, float x, float y, float heading) {
  BoatState& yacht = rig.st.boats[b];
  yacht.posX = x;
  yacht.posY = y;
  yacht.heading = heading;
  yacht.legStatus = 2;
}

// Runs `step` and returns the outcome code when it ended the match.
template <typename Step>
std::optional<float> Ending(RecordedRace& rig, Step step) {
  try {
    step(rig.race);
  } catch (const RaceOver& over) {
    EXPECT_FALSE(over.finished);
    return rig.st.outcomeCode;
  }
  return std::nullopt;
}

// A message line on `row` holds `text`.
bool RowHas(const RecordedRace& rig, int row, const std::string& text) {
  for (const testing::SeamCall& c : rig.seam.Of("ShowMessageLine")) {
    if (c.number == row && c.text.find(text) != std::string::npos) return true;
  }
  return false;
}

struct BoundaryCase {
  const char* name;
  int b;
  float px, py;  // the bow; the yacht sails east
  bool boundaryShown;
  std::optional<float> code;
};

TEST(CheckIncidents, CourseBoundary) {
  const BoundaryCase cases[] = {
      {"well inside", 1, 200, 200, false, std::nullopt},
      {"near the west edge", 1, 28, 200, true, std::nullopt},
      {"on the west limit", 1, 8, 200, true, std::nullopt},
      {"on the south limit", 2, 200, 383, true, std::nullopt},
      {"just inside the warning margin", 2, 479.5f, 362.5f, false, std::nullopt},
      {"over the east limit", 1, 499.5f, 200, true, 22},
      {"over the north limit", 1, 200, 15.9f, true, 22},
      {"the other yacht off the course", 2, 7.5f, 200, true, 21},
      {"over the south limit", 2, 200, 383.5f, true, 21},
  };
  for (const BoundaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedRace rig;
    Name(rig);
    rig.st.boat = static_cast<float>(c.b);
    Place(rig, c.b, c.px - 10, c.py, 0);
    Place(rig, 3 - c.b, 300, 250, 0);  // far away
    const std::optional<float> code = Ending(rig, CheckIncidents);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(rig.seam.Called("ShowCourseBoundary"), c.boundaryShown);
    if (code) {
      const std::string name = rig.st.boats[c.b].boatName;
      EXPECT_TRUE(RowHas(rig, 2, name + "  has run off the Course "));
      EXPECT_TRUE(
          RowHas(rig, 3, c.b == 1 ? " The NEW YORK YACHT CLUB" : " The AUSTRALIAN SYNDICATE"));
      EXPECT_TRUE(RowHas(rig, 4, " were successful in their PROTEST "));
      EXPECT_TRUE(RowHas(rig, 5, " AND "));
      // The boundary first, then the incident's tune and its four lines.
      EXPECT_EQ(rig.seam.Names(), (std::vector<std::string>{"ShowCourseBoundary", "PlayTune",
                                                            "ShowMessageLine", "ShowMessageLine",
                                                            "ShowMessageLine", "ShowMessageLine"}));
      EXPECT_EQ(rig.seam.Tunes(RaceTune::kIncident), 1);
      EXPECT_EQ(rig.st.messageRow, 5);
      EXPECT_EQ(rig.st.messageText, " AND ");
    }
  }
}

TEST(CheckIncidents, RunningOffComesBeforeTheCollision) {
  RecordedRace rig;
  Name(rig);
  rig.st.boat = 1;
  Place(rig, 1, 489.5f, 200, 0);  // bow at 499.5
  Place(rig, 2, 495, 199, 0);     // overlapping it
  EXPECT_EQ(Ending(rig, CheckIncidents), 22);
  EXPECT_FALSE(RowHas(rig, 2, "COLLIDED"));
}

TEST(CheckIncidents, TargetBuoyBackToHollow) {
  struct Case {
    float legStatus;
    bool drawn;
    float x, y;
  };
  const Case cases[] = {{-1, true, 350, 100}, {0, true, 350, 100}, {11, true, 350, 100},
                        {22, true, 150, 100}, {3, true, 150, 300}, {24, true, 350, 100},
                        {15, true, 150, 300}, {16, false, 0, 0},   {27, true, 350, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legStatus);
    RecordedRace rig;
    Name(rig);
    rig.st.boat = 1;
    Place(rig, 1, 200, 200, 0);
    Place(rig, 2, 300, 250, 0);
    rig.st.boats[1].legStatus = c.legStatus;
    rig.st.workX = -1;
    rig.st.workY = -1;
    EXPECT_EQ(Ending(rig, CheckIncidents), std::nullopt);
    EXPECT_EQ(rig.st.workX, c.drawn ? c.x : -1);
    EXPECT_EQ(rig.st.workY, c.drawn ? c.y : -1);
    const std::vector<testing::SeamCall> hollow = rig.seam.Of("DrawBuoyHollow");
    ASSERT_EQ(hollow.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(hollow[0].point.x, c.x);
      EXPECT_EQ(hollow[0].point.y, c.y);
    }
  }
}

TEST(CheckIncidents, CollisionEndsTheTurnAfterTheBuoyIsHollow) {
  RecordedRace rig;
  Name(rig);
  rig.st.boat = 2;
  Place(rig, 1, 100, 200, 0);
  Place(rig, 2, 95, 198, 0);  // yacht 2's bow at yacht 1's middle
  rig.st.boats[2].legStatus = 3;
  rig.st.workX = -1;
  EXPECT_EQ(Ending(rig, CheckIncidents), 11);
  EXPECT_EQ(rig.st.workX, 150);  // Buoy3, the target of leg 3
  EXPECT_EQ(rig.st.workY, 300);
  EXPECT_TRUE(RowHas(rig, 2, " The Two BOATS have COLLIDED "));
  EXPECT_EQ(rig.seam.Names()[0], "DrawBuoyHollow");
}

struct Encounter {
  const char* name;
  float x1, y1, h1;
  float x2, y2, h2;
  std::optional<float> code;
};

TEST(CheckCollision, ProtestVerdicts) {
  const float up = kPi * 0.5f;
  const Encounter cases[] = {
      // Head on, bows 2 units into the other's middle: A = B goes to boat 2.
      {"head on, A = B", 100, 200, 0, 117, 200, kPi, 12},
      // Yacht 2's bow at yacht 1's middle: boat 1 wins.
      {"T-bone into yacht 1", 100, 200, 0, 105, 211, up, 11},
      {"T-bone into yacht 2", 105, 211, up, 100, 200, 0, 12},
      // Both courses meet at most 10 units ahead of both sterns. Yacht 2 sails up the screen,
      // so its 10 units are exact; yacht 1's are kept clear of 10, where the crossing point's
      // last bit (from the tangent of a heading a hair off a quarter turn) would decide.
      {"crossing 9.9 and 10 ahead", 100.1f, 200, 0, 110, 210, up, 11},
      {"crossing 10 and 10.5 ahead", 100, 200, 0, 110, 210.5f, up, std::nullopt},
      {"crossing behind one stern", 100, 200, 0, 95, 205, up, std::nullopt},
      // Parallel courses side by side: only the bow-to-middle distances count.
      {"side by side, abreast", 100, 200, 0, 100, 198, 0, std::nullopt},
      {"side by side, yacht 2 a half length back", 100, 200, 0, 95, 198, 0, 11},
      {"side by side, yacht 2 a half length on", 100, 200, 0, 105, 198, 0, 12},
      {"sterns 20.01 apart", 100, 200, 0, 100, 220.01f, up, std::nullopt},
  };
  for (const Encounter& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedRace rig;
    Name(rig);
    rig.st.boat = 1;
    Place(rig, 1, c.x1, c.y1, c.h1);
    Place(rig, 2, c.x2, c.y2, c.h2);
    EXPECT_EQ(Ending(rig, CheckCollision), c.code);
    if (!c.code) continue;
    EXPECT_TRUE(RowHas(rig, 2, " The Two BOATS have COLLIDED "));
    EXPECT_TRUE(RowHas(rig, 3, " Each SYNDICATE has Lodged a PROTEST "));
    EXPECT_TRUE(RowHas(rig, 4,
                       *c.code == 11 ? " and Surprisingly The JUDGEMENT Handed down indicates that "
                                     : " However LIBERTY Seems to win most of these. "));
    // The current yacht is moved onto the other before the tune and the protest's lines.
    EXPECT_EQ(rig.seam.Names(),
              (std::vector<std::string>{"MoveBoatMarker", "PlayTune", "ShowMessageLine",
                                        "ShowMessageLine", "ShowMessageLine"}));
  }
}

TEST(CheckCollision, SternsTwentyApartAreExamined) {
  // Courses that cross: at 20 units the crossing point is worked out, at 20.01 nothing is.
  for (float gap : {20.0f, 20.01f}) {
    SCOPED_TRACE(gap);
    RecordedRace rig;
    Name(rig);
    rig.st.boat = 2;
    Place(rig, 1, 100, 200, 0);
    Place(rig, 2, 100, 200 + gap, kPi * 0.25f);
    rig.st.polarRadius = -1;
    EXPECT_EQ(Ending(rig, CheckCollision), std::nullopt);
    EXPECT_EQ(rig.st.polarRadius != -1, gap == 20.0f);
  }
}

TEST(CheckCollision, ParkedYachtCanStillBeHit) {
  RecordedRace rig;
  Name(rig);
  rig.st.boat = 2;
  Place(rig, 1, 360, 40, kPi * 0.5f);
  rig.st.boats[1].legStatus = 27;
  rig.st.boats[1].speed = 0;
  Place(rig, 2, 350, 35, 0);  // bow at (360, 35), into yacht 1's middle
  EXPECT_EQ(Ending(rig, CheckCollision), 11);
}

TEST(CapsizeSequence, HeelGoesOverAndTheOtherWins) {
  struct Case {
    int b;
    float heel;
    float code;
  };
  for (const Case& c : {Case{1, 1.2f, 32}, Case{2, -0.9f, 31}}) {
    SCOPED_TRACE(c.b);
    RecordedRace rig;
    Name(rig);
    rig.st.boat = static_cast<float>(c.b);
    rig.st.loopBoat = rig.st.boat;
    Place(rig, 1, 200, 200, 0);
    Place(rig, 2, 300, 250, 0);
    rig.st.boats[c.b].heelAngle = c.heel;
    EXPECT_EQ(Ending(rig, CapsizeSequence), c.code);
    EXPECT_EQ(rig.st.boats[c.b].heelAngle, std::copysign(kPi * 0.5f, c.heel));
    EXPECT_EQ(rig.st.avoidCommand, c.heel);  // the heel before the fall
    // Five pauses of 20,000 counts while it goes over, each after a stern view; the console in
    // full first, and a last stern view lying flat.
    std::vector<std::string> fall{"PlayTune", "UpdateConsole"};
    for (int i = 0; i < 5; ++i) {
      fall.push_back("UpdateSternView");
      fall.push_back("BusyWait");
    }
    fall.push_back("UpdateSternView");
    fall.push_back("ShowMessageLine");
    EXPECT_EQ(rig.seam.Names(), fall);
    for (const testing::SeamCall& wait : rig.seam.Of("BusyWait")) EXPECT_EQ(wait.number, 20000);
    EXPECT_TRUE(
        RowHas(rig, 3, " " + rig.st.boats[c.b].boatName + "  has tipped over and therefore "));
  }
}

}  // namespace
}  // namespace kelvane
