// The growing marked lines and the course map screen.
#include "screen/course_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::CountLit;
using testing::Rig;

// Pixels of row y from x1 to x2 as '#' and '.'.
std::string Row(const VirtualPC& pc, int y, int x1, int x2) {
  std::string out;
  for (int x = x1; x <= x2; ++x) out += pc.Pixel(x, y) ? '#' : '.';
  return out;
}

std::string Repeat(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

void MarkedLine(Rig& rig, float ax, float ay, float bx, float by, float colour) {
  RaceState& s = rig.st();
  s.pointAX = ax;
  s.pointAY = ay;
  s.pointBX = bx;
  s.pointBY = by;
  s.drawColour = colour;
  DrawMarkedLine(rig.game);
}

struct LineCase {
  const char* name;
  float ax, bx;       // a horizontal line on row 50
  float colour;       // drawColour on entry
  std::string row;    // row 50 from x 98 to x 162 afterwards
  float finalColour;  // drawColour on return
  int segments;       // each one pauses 1500 counts
};
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class MarkedLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(MarkedLineTest, DrawsItsSegmentsAndLeavesTheColour) {
  const LineCase& c = GetParam();
  Rig rig;
  MarkedLine(rig, c.ax, 50, c.bx, 50, c.colour);
  EXPECT_EQ(Row(rig.pc, 50, 98, 162), c.row);
  EXPECT_EQ(rig.st().drawColour, c.finalColour);
  EXPECT_NEAR(rig.backend.now, c.segments * 1500 * VirtualPC::kSecondsPerCount, 1e-9);
  // Nothing strays off the line's row.
  EXPECT_EQ(CountLit(rig.pc, 0, 0, 639, 49) + CountLit(rig.pc, 0, 51, 639, 199), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MarkedLineTest,
    ::testing::Values(
        // 60 pixels: 6 segments made 7, ends at 109 117 126 134 143 151 160 in colours
        // 1 0 1 0 1 0 1, and the end pixel cleared at last.
        LineCase{"Dashed60", 100, 160, 1,
                 ".." + Repeat('#', 9) + Repeat('.', 8) + Repeat('#', 9) + Repeat('.', 8) +
                     Repeat('#', 9) + Repeat('.', 8) + Repeat('#', 9) + Repeat('.', 3),
                 0, 7},
        // Shorter than 10 pixels: nothing at all.
        LineCase{"TooShort", 100, 109.9f, 1, Repeat('.', 65), 1, 0},
        // 10 to 19.99 pixels: one segment in the starting colour, the end in the next.
        LineCase{"OneSegmentWhite", 100, 115, 1, ".." + Repeat('#', 15) + Repeat('.', 48), 0, 1},
        // Started black: the start point is lit, the segment clears it, the end is lit.
        LineCase{"OneSegmentBlack", 100, 115, 0, Repeat('.', 17) + "#" + Repeat('.', 47), 1, 1},
        // Solid: every segment and the end point white.
        LineCase{"Solid", 100, 160, -1, ".." + Repeat('#', 61) + "..", -1, 7}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(MarkedLine, DiagonalSegmentsEndOnRoundedPoints) {
  Rig rig;
  // 30 pixels across and down: 3 segments, solid.
  MarkedLine(rig, 10, 10, 34, 28, -1);
  for (auto [x, y] : {std::pair{10, 10}, {18, 16}, {26, 22}, {34, 28}}) {
    EXPECT_EQ(rig.pc.Pixel(x, y), 1) << x << "," << y;
  }
  // workX and workY are left at the end of the last segment.
  EXPECT_FLOAT_EQ(rig.st().workX, 34);
  EXPECT_FLOAT_EQ(rig.st().workY, 28);
}

TEST(CourseMap, TracesTheCourseOverItsBackground) {
  Rig rig;
  ShowCourseMap(rig.game);
  const VirtualPC& pc = rig.pc;

  // The buoys at the start and the finish are filled.
  EXPECT_EQ(pc.Pixel(100, 155), 1);
  EXPECT_EQ(pc.Pixel(284, 45), 1);
  // The dashed start line, 7 segments from 100 to 160: the second segment is dark.
  EXPECT_EQ(pc.Pixel(112, 155), 0);
  EXPECT_EQ(pc.Pixel(120, 155), 1);
  EXPECT_EQ(pc.Pixel(160, 155), 0);
  // The finish line, 80 pixels in 9 segments ending white, its end pixel cleared.
  EXPECT_EQ(pc.Pixel(290, 45), 1);
  EXPECT_EQ(pc.Pixel(296, 45), 0);
  EXPECT_EQ(pc.Pixel(364, 45), 0);
  EXPECT_EQ(pc.Pixel(362, 45), 1);
  // Solid legs: the first beat, the long run down the west side, the last leg.
  EXPECT_EQ(pc.Pixel(205, 102), 1);
  EXPECT_EQ(pc.Pixel(40, 90), 1);
  EXPECT_EQ(pc.Pixel(181, 96), 1);
  // The arcs round the marks: the top of the first, the west of the second.
  EXPECT_EQ(pc.Pixel(282, 20), 1);
  EXPECT_EQ(pc.Pixel(80, 20), 1);
  // The arrow head at the end of the last leg.
  EXPECT_EQ(Row(pc, 46, 276, 282), Repeat('#', 7));
  for (int y = 46; y <= 49; ++y) EXPECT_EQ(pc.Pixel(282, y), 1) << y;

  // Every marked line grows: start 7, legs 23 + 21 + 11 + 23 + 23 + 23, finish 9 segments.
  EXPECT_NEAR(rig.backend.now, 140 * 1500 * VirtualPC::kSecondsPerCount, 1e-9);
  EXPECT_EQ(rig.st().drawColour, 0);
}

TEST(CourseMap, LabelsStandAtTheirPens) {
  // Every glyph only steps the pen on one pixel; "S" and "F" also draw a short stroke up from
  // where they stand, so the difference between the two maps is the labels' first letters.
  auto mapWith = [](bool strokes) {
    auto rig = std::make_unique<Rig>();
    for (int k = 1; k <= 95; ++k) rig->game.fontGlyph[k] = "BR1";
    if (strokes) {
      rig->game.fontGlyph['S' - 31] = "NU2BR1";
      rig->game.fontGlyph['F' - 31] = "NU2BR1";
    }
    ShowCourseMap(rig->game);
    return rig;
  };
  const auto plain = mapWith(false);
  const auto labelled = mapWith(true);

  std::vector<std::pair<int, int>> changed;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (plain->pc.Pixel(x, y) != labelled->pc.Pixel(x, y)) changed.emplace_back(x, y);
    }
  }
  // Each text starts 7 pixels right of its pen: the question's "S"s at 22, 36 and 42 on
  // row 185, "Start" at 127 on row 154 and "Finish" at 327 on row 44, all in white.
  std::vector<std::pair<int, int>> expected;
  for (const auto& [x, y] : {std::pair{22, 185}, {36, 185}, {42, 185}, {127, 154}, {327, 44}}) {
    for (int dy = 2; dy >= 0; --dy) expected.emplace_back(x, y - dy);
  }
  std::sort(changed.begin(), changed.end(),
            [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a < b; });
  std::sort(expected.begin(), expected.end(),
            [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a < b; });
  EXPECT_EQ(changed, expected);
  for (const auto& [x, y] : expected) EXPECT_EQ(labelled->pc.Pixel(x, y), 1) << x << "," << y;
}

}  // namespace
}  // namespace kelvane
