// The yachts on the course: outlines, their erasing, and the trail of dots.
#include "screen/boat_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/angles.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::CountLit;
using testing::PixelArt;
using testing::Rig;

using Corners = std::vector<std::pair<int, int>>;

// The same corners joined with plain screen lines: what the outline must look like.
std::string Reference(const Corners& corners) {
  Rig rig;
  rig.pc.Line(corners[0].first, corners[0].second, corners[0].first, corners[0].second);
  for (std::size_t i = 1; i < corners.size(); ++i) {
    rig.pc.LineTo(corners[i].first, corners[i].second);
  }
  return PixelArt(rig.pc, 280, 80, 320, 120);
}

struct OutlineCase {
  const char* name;
  int boat;
  float heading;
  Corners corners;  // bow, the two transom corners, the bow again, then the centre line's end
};
void PrintTo(const OutlineCase& c, std::ostream* os) {
  *os << c.name;
}

class OutlineTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineTest, DrawsTheTriangleOnRoundedCorners) {
  const OutlineCase& c = GetParam();
  Rig rig;
  BoatState& b = rig.st().boats[c.boat];
  b.posX = 300;
  b.posY = 200;
  b.heading = c.heading;
  rig.st().boat = static_cast<float>(c.boat);
  DrawBoatMarker(rig.game);
  EXPECT_EQ(PixelArt(rig.pc, 280, 80, 320, 120), Reference(c.corners));
  for (const auto& [x, y] : c.corners) EXPECT_EQ(rig.pc.Pixel(x, y), 1) << x << "," << y;
  EXPECT_EQ(CountLit(rig.pc, 0, 0, 639, 199), CountLit(rig.pc, 280, 80, 320, 120));
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, OutlineTest,
    ::testing::Values(
        OutlineCase{"Boat1East", 1, 0, {{310, 100}, {300, 101}, {300, 99}, {310, 100}, {300, 100}}},
        OutlineCase{"Boat2East", 2, 0, {{310, 100}, {300, 101}, {300, 99}, {310, 100}}},
        OutlineCase{"Boat1North",
                    1,
                    kPi * 0.5f,
                    {{300, 95}, {302, 100}, {298, 100}, {300, 95}, {300, 100}}},
        OutlineCase{"Boat2North", 2, kPi * 0.5f, {{300, 95}, {302, 100}, {298, 100}, {300, 95}}}),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

TEST(BoatOutline, RoundsEachSideOnItsOwn) {
  // Heading 0.3 at (300.4, 200.6): the bow rounds to (310, 99) and the sides' offsets to
  // (-9, 2), (-1, -2) and (10, -1), each on its own, so the last side stops one pixel above
  // the bow instead of closing on it.
  Rig rig;
  DrawBoatOutline(rig.game, 300.4f, 200.6f, 0.3f, 1, false);
  EXPECT_EQ(PixelArt(rig.pc, 280, 80, 320, 120),
            Reference({{310, 99}, {301, 101}, {300, 99}, {310, 98}}));
}

// A yacht placed, drawn and snapshotted, as the race set-up leaves it.
void PlaceAndDraw(Rig& rig, int boat, float x, float y, float h) {
  RaceState& s = rig.st();
  s.boat = static_cast<float>(boat);
  BoatState& b = s.boats[boat];
  b.posX = x;
  b.posY = y;
  b.heading = h;
  b.trackIndex = 1;
  for (int k = 1; k <= 20; ++k) {
    b.trackX[k] = 350;
    b.trackY[k] = 376;
  }
  DrawBoatMarker(rig.game);
  TakeSnapshot(rig.st());
}

TEST(MoveBoatMarker, ErasesTheOldOutlineAndLeavesADot) {
  for (int boat : {1, 2}) {
    Rig rig;
    rig.st().timeScale = 2.5f;
    PlaceAndDraw(rig, boat, 300, 200, 0);
    // Something of the course picture lies on the old centre line; the erase clears it too.
    rig.pc.Plot(305, 100, 1);
    rig.pc.Plot(350, 188, 1);  // the first trail slot's dot
    BoatState& b = rig.st().boats[boat];
    b.posX = 340;
    b.posY = 240;
    b.heading = kPi * 0.5f;
    MoveBoatMarker(rig.game);

    Rig expected;
    expected.pc.Plot(300, 100, 1);
    expected.st().boat = static_cast<float>(boat);
    expected.st().boats[boat] = b;
    DrawBoatMarker(expected.game);
    EXPECT_EQ(PixelArt(rig.pc, 280, 80, 370, 199), PixelArt(expected.pc, 280, 80, 370, 199))
        << "boat " << boat;
    EXPECT_EQ(b.trackX[1], 300);
    EXPECT_EQ(b.trackY[1], 200);
    EXPECT_EQ(b.trackIndex, 2);
  }
}

TEST(MoveBoatMarker, StandingStillStillLaysADotAndDropsTheOldest) {
  Rig rig;
  rig.st().timeScale = 1.5f;
  PlaceAndDraw(rig, 2, 200, 100, kPi);
  BoatState& b = rig.st().boats[2];
  b.trackIndex = 5;
  b.trackX[5] = 101;
  b.trackY[5] = 301;  // its dot at (101, 151)
  rig.pc.Plot(101, 151, 1);
  const std::string before = PixelArt(rig.pc, 180, 40, 220, 60);
  MoveBoatMarker(rig.game);
  EXPECT_EQ(rig.pc.Pixel(101, 151), 0);
  // Erased and drawn again in the same place, with the new dot on the transom.
  EXPECT_EQ(rig.pc.Pixel(200, 50), 1);
  EXPECT_EQ(PixelArt(rig.pc, 180, 40, 220, 60), before);
  EXPECT_EQ(b.trackX[5], 200);
  EXPECT_EQ(b.trackY[5], 100);
  EXPECT_EQ(b.trackIndex, 6);
}

struct TrailCase {
  float timeScale;
  int slots;
};
void PrintTo(const TrailCase& c, std::ostream* os) {
  *os << "time scale " << c.timeScale;
}

class TrailLengthTest : public ::testing::TestWithParam<TrailCase> {};

TEST_P(TrailLengthTest, UsesSlotsUpToTwentyOverRootOfTimeScale) {
  const TrailCase& c = GetParam();
  Rig rig;
  rig.st().timeScale = c.timeScale;
  PlaceAndDraw(rig, 1, 100, 100, 0);
  BoatState& b = rig.st().boats[1];
  std::vector<int> slotsWritten;
  for (int move = 1; move <= 2 * c.slots; ++move) {
    const int slot = static_cast<int>(b.trackIndex);
    b.posX += 10;
    MoveBoatMarker(rig.game);
    TakeSnapshot(rig.st());
    EXPECT_EQ(b.trackX[slot], b.posX - 10) << "move " << move;
    slotsWritten.push_back(slot);
  }
  for (int move = 0; move < 2 * c.slots; ++move) {
    EXPECT_EQ(slotsWritten[move], move % c.slots + 1);
  }
  // The slot past the last one is never written.
  EXPECT_EQ(b.trackX[c.slots + 1], 350);
  // Only the latest dots are on the screen: the first round's have been removed.
  EXPECT_EQ(rig.pc.Pixel(100, 50), 0);
  EXPECT_EQ(rig.pc.Pixel(100 + 10 * c.slots, 50), 1);
}

INSTANTIATE_TEST_SUITE_P(Trails, TrailLengthTest,
                         ::testing::Values(TrailCase{2.5f, 12}, TrailCase{1.5f, 16},
                                           TrailCase{2.0f, 14}));

TEST(MoveBoatMarker, TrailStaysInItsTwentySlotsWithoutAGameLength) {
  Rig rig;  // timeScale still 0, as before the options are chosen
  PlaceAndDraw(rig, 1, 100, 100, 0);
  BoatState& b = rig.st().boats[1];
  for (int move = 1; move <= 25; ++move) {
    MoveBoatMarker(rig.game);
    EXPECT_GE(b.trackIndex, 1);
    EXPECT_LE(b.trackIndex, 20);
  }
}

TEST(DrawBothBoatMarkers, DrawsBothAndHandsBackTheLoopsYacht) {
  Rig rig;
  RaceState& s = rig.st();
  s.boats[1].posX = 100;
  s.boats[1].posY = 100;
  s.boats[2].posX = 400;
  s.boats[2].posY = 300;
  s.boats[2].heading = kPi;
  s.loopBoat = 2;
  s.boat = 1;
  DrawBothBoatMarkers(rig.game);
  EXPECT_EQ(s.boat, 2);
  EXPECT_EQ(rig.pc.Pixel(110, 50), 1);   // boat 1's bow
  EXPECT_EQ(rig.pc.Pixel(105, 50), 1);   // and its centre line
  EXPECT_EQ(rig.pc.Pixel(390, 150), 1);  // boat 2's bow
  EXPECT_EQ(rig.pc.Pixel(395, 150), 0);  // no centre line
  s.loopBoat = 0;
  DrawBothBoatMarkers(rig.game);
  EXPECT_EQ(s.boat, 0);
}

}  // namespace
}  // namespace kelvane
