// The helm console of each yacht and the wind arrow above them.
#include "screen/console.h"

#include <gtest/gtest.h>

#include <string>

#include "model/angles.h"
#include "screen/boat_drawing.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::CountLit;
using testing::PixelArt;
using testing::Rig;

// A yacht on the course with its snapshot taken, ready for its console to be drawn.
struct ConsoleRig : Rig {
  explicit ConsoleRig(int b, float playMode = 0) {
    RaceState& s = st();
    s.playMode = playMode;
    s.timeScale = 2.5f;
    s.boat = static_cast<float>(b);
    s.loopBoat = static_cast<float>(b);
    for (int k : {1, 2}) {
      BoatState& y = s.boats[k];
      y.posX = 300;
      y.posY = 200;
      y.sailTension = kPi * 0.25f;
      y.boomAngle = kPi * 0.25f;
      y.trackIndex = 1;
      for (int slot = 1; slot <= 20; ++slot) {
        y.trackX[slot] = 350;
        y.trackY[slot] = 376;
      }
    }
    TakeSnapshot(game.st);
  }
  BoatState& Boat() { return st().Current(); }
  std::string Text(int row, int col, int n) {
    return pc.TextRow(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(n));
  }
  // Marks the console's text rows so that written blanks show.
  void MarkRows(int b) {
    for (int row = 10 * b + 1; row <= 10 * b + 4; ++row) {
      pc.MoveCursor(row, 60);
      pc.PrintText(std::string(21, 'x'));
    }
  }
};

struct RudderCase {
  float rudder;
  std::string shown;
};
void PrintTo(const RudderCase& c, std::ostream* os) {
  *os << "rudder " << c.rudder;
}

class RudderReadingTest : public ::testing::TestWithParam<RudderCase> {};

TEST_P(RudderReadingTest, ShowsSideAndSteps) {
  for (int b : {1, 2}) {
    ConsoleRig rig(b, 2);
    rig.Boat().rudderAngle = GetParam().rudder;
    rig.MarkRows(b);
    UpdateConsole(rig.game);
    EXPECT_EQ(rig.Text(10 * b + 3, 78, 2), GetParam().shown) << "boat " << b;
  }
}

INSTANTIATE_TEST_SUITE_P(Rudders, RudderReadingTest,
                         ::testing::Values(RudderCase{-3 * kPi * 0.0625f, "L3"},
                                           RudderCase{kPi * 0.25f, "R4"}, RudderCase{0, "  "},
                                           RudderCase{-kPi * 0.0625f, "L1"},
                                           RudderCase{kPi * 0.125f, "R2"},
                                           RudderCase{-kPi * 0.25f, "L4"}));

struct TensionCase {
  float tension;
  std::string shown;
};
void PrintTo(const TensionCase& c, std::ostream* os) {
  *os << "tension " << c.tension;
}

class TensionReadingTest : public ::testing::TestWithParam<TensionCase> {};

TEST_P(TensionReadingTest, ShowsTheTensionDigit) {
  ConsoleRig rig(1);
  rig.Boat().sailTension = GetParam().tension;
  rig.MarkRows(1);
  UpdateConsole(rig.game);
  EXPECT_EQ(rig.Text(14, 78, 1), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Tensions, TensionReadingTest,
                         ::testing::Values(TensionCase{5 * kPi / 18, "5"}, TensionCase{0, "0"},
                                           TensionCase{kPi * 0.5f, "9"}, TensionCase{kPi / 18, "1"},
                                           // Halfway between two steps rounds up.
                                           TensionCase{1.5f * kPi / 18, "2"}));

struct ReadingsCase {
  float playMode;
  int boat;
  bool readings;  // tension digit and rudder setting shown
};
void PrintTo(const ReadingsCase& c, std::ostream* os) {
  *os << "mode " << c.playMode << ", boat " << c.boat;
}

class WhoseReadingsTest : public ::testing::TestWithParam<ReadingsCase> {};

TEST_P(WhoseReadingsTest, OnlyKeyboardYachtsShowTheHelm) {
  const ReadingsCase& c = GetParam();
  ConsoleRig rig(c.boat, c.playMode);
  rig.Boat().rudderAngle = kPi * 0.125f;
  rig.Boat().sailTension = kPi / 6;
  rig.Boat().speed = 5.25f;
  rig.MarkRows(c.boat);
  UpdateConsole(rig.game);
  const int row = 10 * c.boat;
  EXPECT_EQ(rig.Text(row + 3, 78, 2), c.readings ? "R2" : "xx");
  EXPECT_EQ(rig.Text(row + 4, 78, 1), c.readings ? "3" : "x");
  // The command echo is cleared and the speed written whoever steers.
  EXPECT_EQ(rig.Text(row + 4, 64, 3), "   ");
  EXPECT_EQ(rig.Text(row + 1, 64, 5), " +5.3");
}

INSTANTIATE_TEST_SUITE_P(Modes, WhoseReadingsTest,
                         ::testing::Values(ReadingsCase{0, 1, true}, ReadingsCase{0, 2, false},
                                           ReadingsCase{1, 1, false}, ReadingsCase{1, 2, false},
                                           ReadingsCase{2, 1, true}, ReadingsCase{2, 2, true}));

struct SpeedCase {
  float speed;
  std::string shown;
};
void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << "speed " << c.speed;
}

class SpeedReadingTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedReadingTest, SignedWithOneDecimal) {
  ConsoleRig rig(2, 1);
  rig.Boat().speed = GetParam().speed;
  UpdateConsole(rig.game);
  EXPECT_EQ(rig.Text(21, 64, 5), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedReadingTest,
                         ::testing::Values(SpeedCase{0, " +0.0"}, SpeedCase{12.34f, "+12.3"},
                                           SpeedCase{-3, " -3.0"}, SpeedCase{7.96f, " +8.0"}));

TEST(HelmView, UprightMastStandsOverTheHull) {
  for (int b : {1, 2}) {
    ConsoleRig rig(b);
    rig.Boat().boomAngle = 0;
    UpdateConsole(rig.game);
    const int hull = 80 * b - 7;
    EXPECT_EQ(CountLit(rig.pc, 570, hull - 20, 570, hull), 21) << "boat " << b;
    EXPECT_EQ(rig.pc.Pixel(569, hull - 10), 0);
    EXPECT_EQ(rig.pc.Pixel(571, hull - 10), 0);
    EXPECT_EQ(rig.pc.Pixel(570, hull - 21), 0);
    // The water line.
    EXPECT_EQ(CountLit(rig.pc, 510, 80 * b - 4, 630, 80 * b - 4), 121);
  }
}

// The helm view of boat 1 (with its water line) as drawn on an empty console.
std::string FreshHelmView(float heel, float boom, float plan) {
  ConsoleRig rig(1);
  rig.Boat().heelAngle = heel;
  rig.Boat().boomAngle = boom;
  rig.Boat().sailPlan = plan;
  UpdateConsole(rig.game);
  return PixelArt(rig.pc, 505, 25, 635, 76);
}

TEST(HelmView, ErasesWithTheSnapshotsAngles) {
  ConsoleRig rig(1);
  BoatState& b = rig.Boat();
  b.sailPlan = 1;
  b.heelAngle = 0.5f;
  b.boomAngle = 0.6f;
  UpdateConsole(rig.game);
  TakeSnapshot(rig.st());
  b.heelAngle = -0.3f;
  b.boomAngle = -0.4f;
  UpdateConsole(rig.game);
  EXPECT_EQ(PixelArt(rig.pc, 505, 25, 635, 76), FreshHelmView(-0.3f, -0.4f, 1));
}

TEST(HelmView, MainsailDownShowsNoLeech) {
  // Upright with the boom a quarter turn out: the leech runs from the boom end at (591, 70)
  // up to the masthead at (570, 53), clear of mast and boom.
  ConsoleRig up(1);
  up.Boat().sailPlan = 2;
  UpdateConsole(up.game);
  EXPECT_GT(CountLit(up.pc, 573, 55, 589, 68), 0);

  ConsoleRig down(1);
  down.Boat().sailPlan = 0;
  UpdateConsole(down.game);
  EXPECT_EQ(CountLit(down.pc, 573, 55, 589, 68), 0);
  // The boom is still there.
  EXPECT_EQ(CountLit(down.pc, 576, 70, 590, 70), 15);
}

TEST(UpdateSternView, WithAvoidCommandDrawsTheHelmViewOnly) {
  ConsoleRig rig(1);
  RaceState& s = rig.st();
  s.avoidCommand = 1.2f;
  rig.Boat().heelAngle = 0.4f;
  rig.MarkRows(1);
  rig.pc.FilledBox(503, 80, 614, 118, 1);  // the plan view as it stands
  UpdateSternView(rig.game);
  EXPECT_EQ(s.avoidCommand, 1.2f);
  EXPECT_EQ(PixelArt(rig.pc, 505, 25, 635, 76), FreshHelmView(0.4f, kPi * 0.25f, 0));
  // The plan view, the readings and the yacht on the course are left alone.
  EXPECT_EQ(CountLit(rig.pc, 503, 80, 614, 118), 112 * 39);
  for (int row = 11; row <= 14; ++row) EXPECT_EQ(rig.Text(row, 60, 21), std::string(21, 'x'));
  EXPECT_EQ(CountLit(rig.pc, 0, 0, 460, 199), 0);
}

TEST(UpdateConsole, ClearsAvoidCommandAndMovesTheYacht) {
  ConsoleRig rig(2);
  RaceState& s = rig.st();
  s.avoidCommand = 1.2f;
  rig.Boat().posX = 400;
  rig.Boat().posY = 300;
  UpdateConsole(rig.game);
  EXPECT_EQ(s.avoidCommand, 0);
  EXPECT_EQ(rig.pc.Pixel(410, 150), 1);  // the bow on the course
  EXPECT_EQ(rig.pc.Pixel(300, 100), 1);  // the dot where it was
  EXPECT_EQ(rig.Boat().trackIndex, 2);
  EXPECT_GT(CountLit(rig.pc, 503, 160, 614, 198), 0);  // boat 2's plan view
}

TEST(PlanView, IsClearedBeforeItIsDrawn) {
  ConsoleRig rig(1);
  rig.pc.FilledBox(503, 80, 614, 118, 1);
  rig.Boat().heading = 1.0f;
  UpdateConsole(rig.game);
  ConsoleRig fresh(1);
  fresh.Boat().heading = 1.0f;
  UpdateConsole(fresh.game);
  EXPECT_EQ(PixelArt(rig.pc, 503, 80, 614, 118), PixelArt(fresh.pc, 503, 80, 614, 118));
  EXPECT_EQ(fresh.pc.Pixel(570, 99), 1);  // the mast step
  // Heading 1: the bow 30.2 ahead of the mast.
  EXPECT_EQ(fresh.pc.Pixel(586, 86), 1);
}

struct SpinnakerCase {
  const char* name;
  float windDirection;
  float boomAngle;
  float inWindShadow;
  bool sector;  // closed by its radii
};
void PrintTo(const SpinnakerCase& c, std::ostream* os) {
  *os << c.name;
}

class SpinnakerTest : public ::testing::TestWithParam<SpinnakerCase> {};

// Heading 0 puts the spinnaker's arc ahead of the bow, from 45 degrees to port to 45 to
// starboard; its radii run up and down from the mast towards the arc's ends.
TEST_P(SpinnakerTest, FullOnlyWithTheWindFromAbaft) {
  const SpinnakerCase& c = GetParam();
  ConsoleRig rig(1);
  RaceState& s = rig.st();
  s.windDirection = c.windDirection;
  s.inWindShadow = c.inWindShadow;
  rig.Boat().sailPlan = 3;
  rig.Boat().boomAngle = c.boomAngle;
  UpdateConsole(rig.game);
  EXPECT_EQ(rig.pc.Pixel(605, 99), 1);  // the arc itself
  EXPECT_EQ(CountLit(rig.pc, 578, 87, 590, 94) > 0, c.sector);
  EXPECT_EQ(CountLit(rig.pc, 578, 104, 590, 111) > 0, c.sector);
}

INSTANTIATE_TEST_SUITE_P(
    Spinnakers, SpinnakerTest,
    ::testing::Values(SpinnakerCase{"WindFromAstern", 0, kPi * 0.25f, 0, true},
                      SpinnakerCase{"WindOnTheQuarter", 1.2f, -kPi * 0.25f, 0, true},
                      SpinnakerCase{"WindFromAhead", kPi, kPi * 0.25f, 0, false},
                      SpinnakerCase{"BoomOffTheLimit", 0, 0.5f, 0, false},
                      SpinnakerCase{"InWindShadow", 0, kPi * 0.25f, 1, false}),
    [](const ::testing::TestParamInfo<SpinnakerCase>& info) {
      return std::string(info.param.name);
    });

TEST(PlanView, SheetsOnlyWhenTheSailsAreFull) {
  // Heading 0 with the boom a quarter turn out to starboard: the jib's foot runs from the bow
  // to its clew at (579, 110), parallel to the boom, and the jib sheet leads back to the mast
  // through about (574, 104). Loosening the sheet past the boom's angle leaves it slack.
  for (const bool full : {true, false}) {
    ConsoleRig rig(1);
    rig.Boat().sailPlan = 1;
    rig.Boat().sailTension = full ? kPi * 0.25f : kPi / 3;
    UpdateConsole(rig.game);
    EXPECT_EQ(CountLit(rig.pc, 574, 102, 575, 106) > 0, full) << full;
    // The main sheet from the boom end at (545, 112) to the stern at (540, 99), below the
    // hull's quarter.
    EXPECT_EQ(CountLit(rig.pc, 541, 105, 544, 110) > 0, full) << full;
  }
}

TEST(WindArrow, DrawsDownwindAndErasesWithColourZero) {
  Rig rig;
  RaceState& s = rig.st();
  s.windDirection = -kPi * 0.5f;
  s.windSpeed = 17.26f;
  s.drawColour = 1;
  DrawWindArrow(rig.game);
  // Blowing down the screen: the shaft from (570, 20) to the head at (570, 31), the barbs
  // back up to (573, 28) and (567, 28).
  Rig reference;
  reference.pc.Line(570, 20, 570, 31);
  reference.pc.Line(570, 31, 573, 28);
  reference.pc.Line(570, 31, 567, 28);
  EXPECT_EQ(PixelArt(rig.pc, 540, 0, 600, 40), PixelArt(reference.pc, 540, 0, 600, 40));
  EXPECT_EQ(rig.pc.TextRow(4).substr(63, 4), "17.3");

  rig.pc.MoveCursor(4, 64);
  rig.pc.PrintText("xxxx");
  s.drawColour = 0;
  DrawWindArrow(rig.game);
  EXPECT_EQ(CountLit(rig.pc, 540, 0, 600, 40), 0);
  EXPECT_EQ(rig.pc.TextRow(4).substr(63, 4), "xxxx");
}

TEST(WindArrow, RoundsStartAndOffsetsApart) {
  // Wind toward 2.8 rad: the shaft starts at (566, 17) and runs on by (-21, -4) to (545, 13),
  // a pixel off where its unrounded end would fall; the barbs start from the rounded head
  // (546, 14) and run by (4, 2) and (6, -1).
  Rig rig;
  rig.st().windDirection = 2.8f;
  rig.st().drawColour = 1;
  DrawWindArrow(rig.game);
  Rig reference;
  reference.pc.Line(566, 17, 545, 13);
  reference.pc.Line(546, 14, 550, 16);
  reference.pc.Line(546, 14, 552, 13);
  EXPECT_EQ(PixelArt(rig.pc, 540, 0, 600, 40), PixelArt(reference.pc, 540, 0, 600, 40));
}

}  // namespace
}  // namespace kelvane
