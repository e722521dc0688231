// The race status of a yacht: early starts, the start, left-hand roundings of every buoy, the
// finish, and the times kept at each of them.
#include "rules/mark_rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/angles.h"
#include "rules/course.h"
#include "tests/recording_seam.h"

namespace kelvane {
namespace {

using testing::RecordedRace;

// How the yacht is pointed when its bow is placed: straight up the screen (the bow lands exactly
// where asked), or so that the buoy of its present leg lies 45 degrees to port or to starboard.
enum class Aim { kUp, kToPort, kToStarboard };

// Puts yacht b's bow at (px, py); markRef is the bow, as the bearing is taken from there.
void PlaceBow(RecordedRace& rig, int b, float px, float py, Aim aim) {
  RaceState& st = rig.st;
  BoatState& yacht = st.boats[b];
  st.boat = static_cast<float>(b);
  st.loopBoat = st.boat;
  float heading = kPi * 0.5f;
  if (aim != Aim::kUp) {
    CoursePoint buoy;
    MarkBearingTarget(static_cast<int>(std::lround(yacht.legStatus)) % 10, buoy);
    const float bearing = std::atan2(py - buoy.y, buoy.x - px);
    heading = bearing + (aim == Aim::kToPort ? -1 : 1) * kPi * 0.25f;
  }
  yacht.heading = heading;
  yacht.posX = px - 10 * std::cos(heading);
  yacht.posY = py + 10 * std::sin(heading);
  st.markRefX = px;
  st.markRefY = py;
  st.prevPosX = yacht.posX;
  st.prevPosY = yacht.posY;
  st.prevHeading = heading;
}

RecordedRace& Racing(RecordedRace& rig, float clock) {
  RaceState& st = rig.st;
  st.raceClock = clock;
  st.timeScale = 2;
  st.boats[1].boatName = "AUSTRALIA II";
  st.boats[2].boatName = "LIBERTY";
  st.boats[1].posX = st.boats[2].posX = 345;
  st.boats[1].posY = st.boats[2].posY = 376;
  return rig;
}

// The rounding tone (500 Hz) was sounded.
bool HeardTone(const RecordedRace& rig) {
  return rig.seam.Called("SoundMarkTone");
}

struct Step {
  const char* name;
  float from;
  float px, py;
  Aim aim;
  float clock;
  float to;
};

TEST(CheckMarkRounding, TransitionsFromOneBowPoint) {
  const Step steps[] = {
      // The start line runs east from Buoy3 at y = 300.
      {"over the line before the gun", 0, 200, 299, Aim::kUp, -1, -1},
      {"the same crossing at the gun is the start", 0, 200, 299, Aim::kUp, 0, 1},
      {"bow on the line is behind it", 0, 200, 300, Aim::kUp, 5, 0},
      {"early starter back on the line", -1, 200, 300, Aim::kUp, -1, 0},
      {"early starter still over", -1, 200, 299.5f, Aim::kUp, 2, -1},
      {"early west of Buoy3 as well", 0, 120, 299, Aim::kToStarboard, -3, -1},
      {"no start straight above Buoy3", 0, 150, 299, Aim::kUp, 5, 0},
      {"west of Buoy3 with it to port", 0, 120, 299, Aim::kToPort, 5, 1},
      {"west of Buoy3 with it to starboard", 0, 120, 299, Aim::kToStarboard, 5, 0},
      // Phase 0: the second quadrant counts only with the buoy to port.
      {"leg 1 NE to port", 1, 360, 90, Aim::kToPort, 5, 21},
      {"leg 1 NE to starboard", 1, 360, 90, Aim::kToStarboard, 5, 1},
      {"leg 2 NW to port", 2, 140, 90, Aim::kToPort, 5, 22},
      {"leg 3 SW to starboard", 3, 140, 310, Aim::kToStarboard, 5, 3},
      {"leg 3 SW to port", 3, 140, 310, Aim::kToPort, 5, 23},
      {"leg 4 NE to port", 4, 360, 90, Aim::kToPort, 5, 24},
      {"leg 5 SW to port", 5, 140, 310, Aim::kToPort, 5, 25},
      // Phase 1: the third quadrant with the buoy to port completes the leg.
      {"leg 1 NW to port", 11, 340, 90, Aim::kToPort, 5, 2},
      {"leg 1 NW to starboard falls back", 11, 340, 90, Aim::kToStarboard, 5, 1},
      {"leg 2 SW to port", 12, 140, 110, Aim::kToPort, 5, 3},
      {"leg 4 NW to port", 14, 340, 90, Aim::kToPort, 5, 5},
      {"leg 4 NW to starboard falls back", 14, 340, 90, Aim::kToStarboard, 5, 4},
      {"leg 3 SE to port", 13, 160, 310, Aim::kToPort, 5, 4},
      {"leg 3 SE to starboard falls back", 13, 160, 310, Aim::kToStarboard, 5, 3},
      {"leg 5 SE to port begins the last leg", 15, 160, 310, Aim::kToPort, 5, 6},
      {"leg 5 SE to starboard falls back", 15, 160, 310, Aim::kToStarboard, 5, 5},
      {"exactly north of Buoy1 changes nothing", 11, 350, 90, Aim::kUp, 5, 11},
      // Phase 2: the fourth quadrant with the buoy to port completes the leg.
      {"leg 1 SW to port", 21, 340, 110, Aim::kToPort, 5, 2},
      {"leg 3 NE to port", 23, 160, 290, Aim::kToPort, 5, 4},
      {"leg 5 NE to port", 25, 160, 290, Aim::kToPort, 5, 6},
      {"leg 2 SE to port", 22, 160, 110, Aim::kToPort, 5, 3},
      {"leg 4 SW to port", 24, 340, 110, Aim::kToPort, 5, 5},
      {"at 23 NE with Buoy3 on the right: 13, then 3", 23, 160, 290, Aim::kToStarboard, 5, 3},
      {"at 24 SW with Buoy1 on the right: 14, then 4", 24, 340, 110, Aim::kToStarboard, 5, 4},
      {"at 25 NE with Buoy3 on the right: 15, then 5", 25, 160, 290, Aim::kToStarboard, 5, 5},
      {"exactly west of Buoy1 changes nothing", 21, 340, 100, Aim::kUp, 5, 21},
      {"exactly south of Buoy2 changes nothing", 22, 150, 110, Aim::kUp, 5, 22},
      {"leg 2 SE to starboard falls back twice", 22, 160, 110, Aim::kToStarboard, 5, 2},
      {"at 21 SW with Buoy1 on the right: 11, then 1", 21, 340, 110, Aim::kToStarboard, 5, 1},
      {"back in the first quadrant from phase 2", 21, 360, 110, Aim::kUp, 5, 11},
      // The last leg ends where its phase 2 would begin.
      {"leg 6 NE to port finishes", 6, 360, 90, Aim::kToPort, 5, 7},
      {"leg 6 NW to port finishes", 16, 340, 90, Aim::kToPort, 5, 7},
      {"leg 6 NW to starboard falls back", 16, 340, 90, Aim::kToStarboard, 5, 6},
      {"finished, still south of y = 50", 7, 360, 50, Aim::kUp, 5, 7},
      {"clear of the finish", 7, 360, 49, Aim::kUp, 5, 17},
      {"17 waits for the skipper", 17, 360, 10, Aim::kUp, 5, 17},
      {"27 is out of the race", 27, 360, 10, Aim::kUp, 5, 27},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    RecordedRace rig;
    Racing(rig, s.clock);
    rig.st.boats[1].legStatus = s.from;
    PlaceBow(rig, 1, s.px, s.py, s.aim);
    CheckMarkRounding(rig.race);
    EXPECT_EQ(rig.st.boats[1].legStatus, s.to);
  }
}

TEST(CheckMarkRounding, ExactBowPointsOfTheBoundaryCases) {
  // The strict tests above rely on the bow landing exactly on the line.
  RecordedRace rig;
  PlaceBow(rig, 1, 150, 299, Aim::kUp);
  EXPECT_EQ(BowPoint(rig.st.boats[1]).x, 150);
  PlaceBow(rig, 1, 350, 90, Aim::kUp);
  EXPECT_EQ(BowPoint(rig.st.boats[1]).x, 350);
  PlaceBow(rig, 1, 200, 300, Aim::kUp);
  EXPECT_EQ(BowPoint(rig.st.boats[1]).y, 300);
}

TEST(CheckMarkRounding, EarlyStartAndReturn) {
  RecordedRace rig;
  Racing(rig, -1);
  BoatState& yacht = rig.st.boats[1];
  yacht.turnSense = 1;
  PlaceBow(rig, 1, 200, 299, Aim::kUp);
  CheckMarkRounding(rig.race);
  EXPECT_EQ(yacht.legStatus, -1);
  EXPECT_EQ(yacht.turnSense, 0);
  EXPECT_EQ(yacht.markTime[1], 0);  // no time for a false start
  // The early start's tune, then the markers line says "re-start".
  EXPECT_EQ(rig.seam.Names(),
            (std::vector<std::string>{"LegStatusChanged", "PlayTune", "ShowMarkerCount"}));
  EXPECT_EQ(rig.seam.Tunes(RaceTune::kEarlyStart), 1);
  EXPECT_FALSE(HeardTone(rig));

  rig.seam.calls.clear();
  rig.st.raceClock = 3;
  PlaceBow(rig, 1, 200, 301, Aim::kUp);
  CheckMarkRounding(rig.race);
  EXPECT_EQ(yacht.legStatus, 0);
  // Back behind the line: the count is blank again, and the tone says so.
  EXPECT_EQ(rig.seam.Names(),
            (std::vector<std::string>{"LegStatusChanged", "ShowMarkerCount", "SoundMarkTone"}));
  EXPECT_TRUE(HeardTone(rig));

  rig.seam.calls.clear();
  rig.st.raceClock = 4;
  PlaceBow(rig, 1, 200, 299, Aim::kUp);
  CheckMarkRounding(rig.race);
  EXPECT_EQ(yacht.legStatus, 1);
  EXPECT_EQ(yacht.markTime[1], 4);
  EXPECT_TRUE(rig.seam.Called("ShowMarkerCount"));  // no marks rounded yet
}

TEST(CheckMarkRounding, SailingTheWholeCourseTurningLeft) {
  RecordedRace rig;
  Racing(rig, 10);
  BoatState& yacht = rig.st.boats[1];
  yacht.legStatus = 1;
  yacht.markTime[1] = 2;
  struct Waypoint {
    float px, py, status;
  };
  // Round each buoy through its quadrants: Buoy1 SE NE NW, Buoy2 NE NW SW, Buoy3 NW SW SE,
  // Buoy1 again, Buoy3 again, then up the east side of Buoy1 to the finish.
  const Waypoint walk[] = {
      {360, 110, 11}, {360, 90, 21},  {340, 90, 2},  {160, 90, 12},  {140, 90, 22}, {140, 110, 3},
      {140, 290, 13}, {140, 310, 23}, {160, 310, 4}, {360, 110, 14}, {360, 90, 24}, {340, 90, 5},
      {140, 290, 15}, {140, 310, 25}, {160, 310, 6}, {360, 110, 16}, {360, 90, 7},  {360, 40, 17},
  };
  int leg = 1;
  for (const Waypoint& w : walk) {
    SCOPED_TRACE(w.status);
    rig.st.raceClock += 1;
    PlaceBow(rig, 1, w.px, w.py, Aim::kUp);
    CheckMarkRounding(rig.race);
    ASSERT_EQ(yacht.legStatus, w.status);
    const int newLeg = static_cast<int>(w.status) % 10;
    if (newLeg != leg && w.status < 10) {
      EXPECT_EQ(yacht.markTime[newLeg], rig.st.raceClock);
      leg = newLeg;
    }
  }
  EXPECT_EQ(yacht.markTime[1], 2);
  EXPECT_EQ(yacht.markTime[2], 13);  // entered NW of Buoy1
  EXPECT_EQ(yacht.markTime[7], 27);
}

TEST(CheckMarkRounding, ClockwiseRoundOfBuoy1NeverCompletes) {
  RecordedRace rig;
  Racing(rig, 10);
  BoatState& yacht = rig.st.boats[1];
  yacht.legStatus = 1;
  // Turning right: NW, NE, SE, SW, and on round again, the buoy always on the right.
  const float expected[] = {1, 1, 11, 1, 1, 1, 11, 1};
  const CoursePoint path[] = {{340, 90}, {360, 90}, {360, 110}, {340, 110}};
  for (int k = 0; k < 8; ++k) {
    PlaceBow(rig, 1, path[k % 4].x, path[k % 4].y, Aim::kToStarboard);
    CheckMarkRounding(rig.race);
    EXPECT_EQ(yacht.legStatus, expected[k]) << k;
  }
  EXPECT_EQ(yacht.markTime[2], 0);
}

TEST(CheckMarkRounding, RoundingReportsAndMovesTheSnapshot) {
  RecordedRace rig;
  Racing(rig, 40);
  BoatState& yacht = rig.st.boats[1];
  rig.st.boats[2].legStatus = 0;  // boat 2 has not started
  yacht.legStatus = 21;
  PlaceBow(rig, 1, 340, 90, Aim::kUp);
  rig.st.prevPosX = 1;
  rig.st.prevPosY = 2;
  yacht.turnSense = -1;
  CheckMarkRounding(rig.race);
  EXPECT_EQ(yacht.legStatus, 2);
  EXPECT_EQ(yacht.markTime[2], 40);
  EXPECT_EQ(yacht.turnSense, 0);
  EXPECT_EQ(rig.st.prevPosX, yacht.posX);
  EXPECT_EQ(rig.st.prevPosY, yacht.posY);
  EXPECT_EQ(rig.st.prevHeading, yacht.heading);
  // The yacht is moved on the course from the old snapshot, its count and the lead report are
  // shown (with the buoy just rounded hollow again), and the rounding sounds.
  EXPECT_EQ(rig.seam.Names(),
            (std::vector<std::string>{"LegStatusChanged", "MoveBoatMarker", "ShowMarkerCount",
                                      "DrawBuoyHollow", "ShowLeadReport", "SoundMarkTone"}));
  EXPECT_EQ(rig.seam.Of("ShowLeadReport")[0].text.substr(0, 28), "At START :AUSTRALIA II Leads");
  EXPECT_TRUE(HeardTone(rig));
}

TEST(CheckMarkRounding, LastLegDrawsTheFinishLine) {
  RecordedRace rig;
  Racing(rig, 80);
  rig.st.boats[1].legStatus = 25;
  PlaceBow(rig, 1, 160, 310, Aim::kUp);
  CheckMarkRounding(rig.race);
  EXPECT_EQ(rig.st.boats[1].legStatus, 6);
  EXPECT_EQ(rig.st.boats[1].markTime[6], 80);
  // Drawn once, before the rounding is recorded.
  const std::vector<std::string> names = rig.seam.Names();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[1], "ShowFinishLine");
  EXPECT_EQ(names[2], "MoveBoatMarker");
  EXPECT_EQ(rig.seam.Count("ShowFinishLine"), 1);
}

TEST(CheckMarkRounding, FinishAndAfterRecordOnlyTheFinish) {
  RecordedRace rig;
  Racing(rig, 90);
  BoatState& yacht = rig.st.boats[1];
  yacht.legStatus = 16;
  PlaceBow(rig, 1, 360, 90, Aim::kUp);
  CheckMarkRounding(rig.race);
  EXPECT_EQ(yacht.legStatus, 7);
  EXPECT_EQ(yacht.markTime[7], 90);
  EXPECT_FALSE(HeardTone(rig));  // the fanfare, not the rounding tone
  EXPECT_EQ(rig.seam.Tunes(RaceTune::kFinish), 1);
  EXPECT_EQ(rig.seam.Names()[1], "PlayTune");  // before the finish is recorded

  rig.seam.calls.clear();
  rig.st.raceClock = 95;
  PlaceBow(rig, 1, 360, 40, Aim::kUp);
  CheckMarkRounding(rig.race);
  EXPECT_EQ(yacht.legStatus, 17);
  EXPECT_EQ(yacht.markTime[7], 90);
  // Silent, and nothing shown: only the trace hears of it.
  EXPECT_EQ(rig.seam.Names(), std::vector<std::string>{"LegStatusChanged"});
}

}  // namespace
}  // namespace kelvane
