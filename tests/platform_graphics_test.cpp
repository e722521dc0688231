// The graphics screen: lines, boxes, circles and arcs, flood fill and the drawing language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/virtual_pc.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::CountLit;
using testing::PixelArt;
using testing::ScriptBackend;

constexpr double kPiD = 3.14159265358979;

struct Screen : ::testing::Test {
  ScriptBackend backend;
  VirtualPC pc{backend};

  // True when every lit pixel of the rectangle can be reached from every other through lit
  // pixels touching at sides or corners: the figure is drawn in one unbroken piece.
  bool OnePiece(int x1, int y1, int x2, int y2) const {
    std::vector<std::pair<int, int>> lit;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (pc.Pixel(x, y)) lit.emplace_back(x, y);
    if (lit.empty()) return true;
    std::vector<std::vector<bool>> seen(y2 - y1 + 1, std::vector<bool>(x2 - x1 + 1, false));
    std::vector<std::pair<int, int>> stack{lit.front()};
    seen[lit.front().second - y1][lit.front().first - x1] = true;
    std::size_t reached = 0;
    while (!stack.empty()) {
      auto [x, y] = stack.back();
      stack.pop_back();
      ++reached;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < x1 || nx > x2 || ny < y1 || ny > y2) continue;
          if (!pc.Pixel(nx, ny) || seen[ny - y1][nx - x1]) continue;
          seen[ny - y1][nx - x1] = true;
          stack.emplace_back(nx, ny);
        }
    }
    return reached == lit.size();
  }
};

// --- Lines and boxes ---

struct LineCase {
  const char* name;
  double x1, y1, x2, y2;
  std::vector<std::pair<int, int>> lit;  // every pixel that must be lit, and nothing else
};
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, RoundsHalvesAwayFromZeroAndClipsToTheScreen) {
  ScriptBackend backend;
  VirtualPC pc(backend);
  const LineCase& c = GetParam();
  pc.Line(c.x1, c.y1, c.x2, c.y2);
  for (auto [x, y] : c.lit) EXPECT_EQ(pc.Pixel(x, y), 1) << c.name << " at " << x << "," << y;
  EXPECT_EQ(CountLit(pc, 0, 0, 639, 199), static_cast<int>(c.lit.size())) << c.name;
  EXPECT_EQ(pc.LastX(), c.x2);
  EXPECT_EQ(pc.LastY(), c.y2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineTest,
    ::testing::Values(
        LineCase{"single point", 5, 5, 5, 5, {{5, 5}}},
        LineCase{"halves round away from zero", 1.5, 2.5, 3.49, 2.5, {{2, 3}, {3, 3}}},
        LineCase{"both ends drawn, reversed", 12, 7, 9, 7, {{9, 7}, {10, 7}, {11, 7}, {12, 7}}},
        LineCase{"shallow slope", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        LineCase{"steep slope", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        LineCase{"clipped at the left", -3, 4, 2, 4, {{0, 4}, {1, 4}, {2, 4}}},
        LineCase{"minus a half rounds off screen", -0.5, 0, -0.5, 3, {}},
        LineCase{"clipped at the bottom right", 639, 198, 641, 200, {{639, 198}}},
        LineCase{"entirely off screen", -50, -50, -10, -20, {}},
        LineCase{"wild coordinates still draw their visible part", -1e9, 10, 1e9, 10,
                 [] {
                   std::vector<std::pair<int, int>> v;
                   for (int x = 0; x < 640; ++x) v.emplace_back(x, 10);
                   return v;
                 }()}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(Screen, ALineDrawnBackwardsLightsTheSamePixels) {
  // Erasing redraws a figure in black, sometimes from its other end.
  const double lines[][4] = {{0, 0, 4, 2}, {3, 9, 17, 2}, {5, 1, 2, 12}, {10, 10, 0, 5}};
  for (const auto& l : lines) {
    pc.ClearScreen();
    pc.Line(l[0], l[1], l[2], l[3]);
    const std::string forward = PixelArt(pc, 0, 0, 20, 15);
    pc.Line(l[2], l[3], l[0], l[1], 0);
    EXPECT_EQ(CountLit(pc, 0, 0, 20, 15), 0) << forward;
  }
}

// Bresenham's walk pixel by pixel from the left end (the top end of a column), as plainly as
// it can be written: the pixels a line on the screen must light.
std::vector<std::pair<int, int>> ReferenceLine(int x1, int y1, int x2, int y2) {
  if (x1 > x2 || (x1 == x2 && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1, dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  std::vector<std::pair<int, int>> pixels;
  for (int x = x1, y = y1, err = dx + dy;;) {
    pixels.emplace_back(x, y);
    if (x == x2 && y == y2) return pixels;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ++x;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Lines are walked a run of pixels at a time: every slope of every octant, with runs of every
// length (and first and last runs cut short), drawn from either end, lights the pixels of the
// plain walk; and the screen counts a change exactly when a pixel changed, even when only the
// last pixel of the line is new.
TEST_F(Screen, LinesWalkedByRunsLightThePixelsOfThePlainWalk) {
  struct End {
    int dx, dy;
  };
  std::vector<End> ends;
  for (int dy = -21; dy <= 21; ++dy)
    for (int dx = -21; dx <= 21; ++dx) ends.push_back({dx, dy});
  for (int minor : {1, 2, 3, 7}) {  // long runs, longer than any fixed-width store
    for (int major : {70, 101, 300}) {
      ends.push_back({major, minor});
      ends.push_back({-major, minor});
      ends.push_back({minor * 3 / 2, major / 3});
    }
  }
  const int cx = 320, cy = 99;
  for (const End& e : ends) {
    // Round the line, where a stray pixel would show.
    const int left = std::min(cx, cx + e.dx) - 2, right = std::max(cx, cx + e.dx) + 2;
    const int top = std::min(cy, cy + e.dy) - 2, bottom = std::max(cy, cy + e.dy) + 2;
    for (bool backwards : {false, true}) {
      const int x1 = backwards ? cx + e.dx : cx, y1 = backwards ? cy + e.dy : cy;
      const int x2 = backwards ? cx : cx + e.dx, y2 = backwards ? cy : cy + e.dy;
      const std::string name = std::to_string(x1) + "," + std::to_string(y1) + " to " +
                               std::to_string(x2) + "," + std::to_string(y2);
      const std::vector<std::pair<int, int>> want = ReferenceLine(x1, y1, x2, y2);
      pc.Line(x1, y1, x2, y2);
      for (auto [x, y] : want) ASSERT_EQ(pc.Pixel(x, y), 1) << name << " at " << x << "," << y;
      ASSERT_EQ(CountLit(pc, left, top, right, bottom), static_cast<int>(want.size())) << name;

      uint64_t version = pc.ScreenVersion();
      pc.Line(x2, y2, x1, y1);
      EXPECT_EQ(pc.ScreenVersion(), version) << name << ": nothing changed";
      pc.Line(want.back().first, want.back().second, want.back().first, want.back().second, 0);
      version = pc.ScreenVersion();
      pc.Line(x1, y1, x2, y2);
      EXPECT_GT(pc.ScreenVersion(), version) << name << ": its last pixel changed";
      ASSERT_EQ(CountLit(pc, left, top, right, bottom), static_cast<int>(want.size())) << name;
      pc.Line(x2, y2, x1, y1, 0);
      ASSERT_EQ(CountLit(pc, left, top, right, bottom), 0) << name << " erased";
    }
  }
}

TEST_F(Screen, LineToStartsAtTheLastPointAndColourZeroErases) {
  pc.Line(2, 2, 6, 2);
  pc.LineTo(6, 4);
  EXPECT_EQ(PixelArt(pc, 1, 1, 7, 5),
            ".......\n"
            ".#####.\n"
            ".....#.\n"
            ".....#.\n"
            ".......\n");
  pc.Line(2, 2, 6, 2, 0);
  EXPECT_EQ(CountLit(pc, 0, 0, 20, 20), 2);
}

TEST_F(Screen, BoxesTakeTheirCornersInAnyOrderAndClip) {
  pc.Box(5, 4, 1, 1);
  EXPECT_EQ(PixelArt(pc, 0, 0, 6, 5),
            ".......\n"
            ".#####.\n"
            ".#...#.\n"
            ".#...#.\n"
            ".#####.\n"
            ".......\n");
  pc.FilledBox(636.4, 203, 642, 197.5);
  EXPECT_EQ(CountLit(pc, 600, 150, 639, 199), 4 * 2);  // x 636..639, y 198..199
  pc.FilledBox(1, 1, 5, 4, 0);
  EXPECT_EQ(CountLit(pc, 0, 0, 10, 10), 0);
}

// Rows of pixels are set several at a time, in stores of a few fixed widths that overlap at
// the end of a run: a row or a filled box of every width sets exactly its own pixels.
TEST_F(Screen, RowsAndFilledBoxesOfEveryWidthSetExactlyTheirPixels) {
  std::vector<int> widths;
  for (int w = 1; w <= 200; ++w) widths.push_back(w);
  for (int w : {255, 256, 257, 639, 640}) widths.push_back(w);
  for (int w : widths) {
    const int x = w >= 639 ? 640 - w : 3 + w % 7;  // starting anywhere in a word
    const std::string name = "width " + std::to_string(w) + " from " + std::to_string(x);
    pc.FilledBox(x, 20, x + w - 1, 22);
    EXPECT_EQ(CountLit(pc, x, 20, x + w - 1, 22), 3 * w) << name;
    EXPECT_EQ(CountLit(pc, 0, 19, 639, 23), 3 * w) << name << ": pixels beside the box";
    pc.Line(x + w - 1, 21, x, 21, 0);
    EXPECT_EQ(CountLit(pc, 0, 19, 639, 23), 2 * w) << name << ": the row erased";
    pc.FilledBox(x, 20, x + w - 1, 22, 0);
    EXPECT_EQ(CountLit(pc, 0, 19, 639, 23), 0) << name << " erased";
  }
}

// --- Circles and arcs ---

TEST_F(Screen, CircleWithTheDefaultAspectIsFlattenedAndUnbroken) {
  pc.Circle(20, 10, 10, 1);
  EXPECT_EQ(PixelArt(pc, 9, 4, 31, 16),
            ".......................\n"
            ".......................\n"
            "......###########......\n"
            "...###...........###...\n"
            "..#.................#..\n"
            ".#...................#.\n"
            ".#...................#.\n"
            ".#...................#.\n"
            "..#.................#..\n"
            "...###...........###...\n"
            "......###########......\n"
            ".......................\n"
            ".......................\n");
  EXPECT_TRUE(OnePiece(0, 0, 40, 30));
  EXPECT_EQ(pc.LastX(), 20);
  EXPECT_EQ(pc.LastY(), 10);
}

TEST_F(Screen, PaintedCirclesOfEverySizeHoldTheirFill) {
  // A gap anywhere in the outline would let the fill run out over the screen.
  struct Case {
    double radius, aspect;
  };
  for (const Case c : {Case{2, 107.0 / 256}, Case{3, 0.5}, Case{10, 1}, Case{35, 0.5},
                       Case{80, 107.0 / 256}, Case{200, 0.1}, Case{90, 0.25}, Case{40, 3}}) {
    pc.ClearScreen();
    pc.Circle(320, 100, c.radius, 1, std::nullopt, std::nullopt, c.aspect);
    pc.Paint(320, 100, 1, 1);
    const double rx = c.radius;
    const double ry = c.radius * c.aspect;
    const int x1 = static_cast<int>(320 - rx - 1), x2 = static_cast<int>(320 + rx + 1);
    const int y1 = static_cast<int>(100 - ry - 1), y2 = static_cast<int>(100 + ry + 1);
    EXPECT_EQ(CountLit(pc, 0, 0, 639, 199), CountLit(pc, x1, y1, x2, y2))
        << "radius " << c.radius << " aspect " << c.aspect;
    EXPECT_EQ(pc.Pixel(320, 100), 1);
  }
}

TEST_F(Screen, TheVerticalRadiusIsTheRadiusTimesTheAspect) {
  struct Case {
    double aspect;
    int rx, ry;  // the outline's reach from the centre
  };
  for (const Case c : {Case{2.0, 10, 20}, Case{0.5, 10, 5}, Case{1.0, 10, 10}}) {
    pc.ClearScreen();
    pc.Circle(50, 50, 10, 1, std::nullopt, std::nullopt, c.aspect);
    EXPECT_EQ(pc.Pixel(50, 50 - c.ry), 1) << c.aspect;
    EXPECT_EQ(pc.Pixel(50, 50 + c.ry), 1) << c.aspect;
    EXPECT_EQ(pc.Pixel(50 - c.rx, 50), 1) << c.aspect;
    EXPECT_EQ(pc.Pixel(50 + c.rx, 50), 1) << c.aspect;
    EXPECT_EQ(CountLit(pc, 0, 0, 49 - c.rx, 199) + CountLit(pc, 51 + c.rx, 0, 639, 199), 0)
        << c.aspect;
    EXPECT_EQ(CountLit(pc, 0, 0, 639, 49 - c.ry) + CountLit(pc, 0, 51 + c.ry, 639, 199), 0)
        << c.aspect;
  }
}

TEST_F(Screen, NegativeAnglesDrawTheRadiiThatCloseTheArc) {
  // The hull of a yacht seen from astern: a half disc below its deck line.
  pc.Circle(30, 20, 10, 1, -kPiD, -2 * kPiD, 0.5);
  EXPECT_EQ(PixelArt(pc, 19, 18, 41, 26),
            ".......................\n"
            ".......................\n"
            ".#####################.\n"
            ".#...................#.\n"
            "..#.................#..\n"
            "...#...............#...\n"
            "....###.........###....\n"
            ".......#########.......\n"
            ".......................\n");
  EXPECT_TRUE(OnePiece(0, 0, 60, 40));
}

TEST_F(Screen, AQuarterSectorMeetsItsRadiiAtBothEnds) {
  // A full spinnaker: the arc from 45 to 135 degrees with both radii.
  const double s = kPiD / 4, e = 3 * kPiD / 4;
  pc.Circle(100, 60, 35, 1, -s, -e, 0.5);
  EXPECT_TRUE(OnePiece(0, 0, 200, 100));
  const int sx = 100 + static_cast<int>(std::lround(35 * std::cos(s)));
  const int sy = 60 - static_cast<int>(std::lround(17.5 * std::sin(s)));
  EXPECT_EQ(pc.Pixel(sx, sy), 1);
  EXPECT_EQ(pc.Pixel(200 - sx, sy), 1);
  EXPECT_EQ(pc.Pixel(100, 60), 1);  // the radii meet at the centre
  // The top of the arc: a vertical radius of 17.5 gives a flat top row, with no single pixel
  // standing above it.
  EXPECT_EQ(CountLit(pc, 95, 43, 105, 43), 11);
  EXPECT_EQ(CountLit(pc, 0, 61, 639, 199), 0);  // nothing below the centre
  EXPECT_EQ(CountLit(pc, 0, 0, 639, 42), 0);    // nothing above the arc
}

TEST_F(Screen, AWindShadowWedgeIsANarrowSectorDownwind) {
  // Sixteenths of a turn either side of the wind, as the shadow is drawn: negative angles,
  // counter-clockwise from start to end, with both radii.
  struct Case {
    const char* wind;
    double start, end;
    int tipX, tipY;      // where the arc crosses the wind's direction
    int x1, y1, x2, y2;  // a part of the screen the wedge must not touch
  };
  const double sixteenth = kPiD / 16;
  const Case cases[] = {
      {"down", 1.5 * kPiD - sixteenth, 1.5 * kPiD + sixteenth, 100, 85, 0, 0, 639, 59},
      {"right, through zero", 2 * kPiD - sixteenth, sixteenth, 150, 60, 0, 0, 99, 199},
      {"up", 0.5 * kPiD - sixteenth, 0.5 * kPiD + sixteenth, 100, 35, 0, 61, 639, 199},
  };
  for (const Case& c : cases) {
    pc.ClearScreen();
    pc.Circle(100, 60, 50, 1, -c.start, -c.end, 0.5);
    EXPECT_EQ(pc.Pixel(c.tipX, c.tipY), 1) << c.wind;
    EXPECT_EQ(pc.Pixel(100, 60), 1) << c.wind;  // the radii meet at the centre
    EXPECT_EQ(CountLit(pc, c.x1, c.y1, c.x2, c.y2), 0) << c.wind;
    EXPECT_TRUE(OnePiece(0, 0, 200, 120)) << c.wind;
    // A narrow wedge: its arc spans an eighth of a turn, so it lights far fewer pixels than a
    // whole ellipse would.
    EXPECT_LT(CountLit(pc, 0, 0, 639, 199), 2 * 50 + 40) << c.wind;
  }
}

TEST_F(Screen, PositiveAnglesDrawABareArcAndMayWrapThroughZero) {
  // From 270 degrees (straight down) round through 0 to 90 (straight up): the right half.
  pc.Circle(100, 60, 20, 1, 1.5 * kPiD, 0.5 * kPiD, 1.0);
  EXPECT_EQ(pc.Pixel(100, 60), 0);
  EXPECT_EQ(pc.Pixel(120, 60), 1);
  EXPECT_EQ(pc.Pixel(100, 40), 1);
  EXPECT_EQ(pc.Pixel(100, 80), 1);
  EXPECT_EQ(CountLit(pc, 0, 0, 99, 199), 0);
  EXPECT_TRUE(OnePiece(0, 0, 200, 100));
}

TEST_F(Screen, AnArcGoesCounterClockwiseFromStartToEnd) {
  // 0 to 90 degrees is the upper right quarter; 90 to 0 is everything else.
  pc.Circle(100, 60, 20, 1, 0.0, 0.5 * kPiD, 1.0);
  EXPECT_GT(CountLit(pc, 101, 40, 120, 59), 0);
  EXPECT_EQ(CountLit(pc, 0, 61, 639, 199) + CountLit(pc, 0, 0, 99, 199), 0);
  pc.ClearScreen();
  pc.Circle(100, 60, 20, 1, 0.5 * kPiD, 0.0, 1.0);
  EXPECT_EQ(CountLit(pc, 101, 41, 119, 59), 0);
  EXPECT_GT(CountLit(pc, 0, 61, 639, 199), 0);
}

TEST_F(Screen, ImpossibleCoordinatesAndSizesAreRefusedOrClipped) {
  EXPECT_THROW(pc.Line(std::nan(""), 0, 10, 10), PlatformError);
  EXPECT_THROW(pc.Circle(100, 60, 1e6, 1), PlatformError);
  // A tall aspect must not make the vertical radius endless either.
  EXPECT_THROW(pc.Circle(100, 60, 1000, 1, std::nullopt, std::nullopt, 1e6), PlatformError);
  pc.Line(-1e300, 5, 1e300, 5);  // held far off screen, then clipped
  EXPECT_EQ(CountLit(pc, 0, 5, 639, 5), 640);
  pc.Circle(1e12, 1e12, 30, 1);
  pc.Plot(-1e40, 3);
  EXPECT_EQ(CountLit(pc, 0, 0, 639, 199), 640);
}

TEST_F(Screen, AnAngleBeyondAFullTurnIsRefused) {
  EXPECT_THROW(pc.Circle(100, 60, 20, 1, 7.0, 1.0), PlatformError);
  // A full turn computed in single precision is a hair above 2 pi and still fine.
  EXPECT_NO_THROW(pc.Circle(100, 60, 20, 1, 0.0, 2 * 3.1415927f));
}

// Every pixel of the screen, row by row.
std::vector<int> ScreenPixels(const VirtualPC& pc) {
  std::vector<int> all;
  for (int y = 0; y < VirtualPC::kHeight; ++y)
    for (int x = 0; x < VirtualPC::kWidth; ++x) all.push_back(pc.Pixel(x, y));
  return all;
}

TEST_F(Screen, AFigureDrawnAgainSetsThePixelsOfAFirstDraw) {
  // The helm view is erased with exactly the call that drew it and a mark blinks with the same
  // call in either colour: drawn again, in another colour or after something else drew over
  // it, a figure sets exactly the pixels its first draw on a fresh screen sets, and the screen
  // counts as changed only when one of them changed.
  struct Case {
    const char* what;
    double x, y, radius;
    std::optional<double> start, end;
    double aspect;
  };
  const Case cases[] = {
      {"a heeled hull", 570, 73, 10, -2.7787, -5.9203, 0.5},
      {"the same arc without radii", 570, 73, 10, 2.7787, 5.9203, 0.5},
      {"a hull through zero", 570, 73, 10, -3.5045, -0.3629, 0.5},
      {"a mark", 570, 73, 3, std::nullopt, std::nullopt, 107.0 / 256},
      {"a spinnaker", 570, 99, 35, -0.4, -1.9, 0.5},
      {"cut by the screen's edge", 630, 5, 20, -0.5, -2.5, 0.5},
  };
  // All on one screen, so that each figure is drawn where the ones before it were.
  for (const Case& c : cases) {
    ScriptBackend freshBackend;
    VirtualPC fresh{freshBackend};
    fresh.Circle(c.x, c.y, c.radius, 1, c.start, c.end, c.aspect);
    const std::vector<int> figure = ScreenPixels(fresh);

    pc.ClearScreen();
    auto drawOver = [&](int colour, const char* step) {
      const std::vector<int> before = ScreenPixels(pc);
      std::vector<int> expected = before;
      for (std::size_t i = 0; i < figure.size(); ++i) {
        if (figure[i] != 0) expected[i] = colour;
      }
      const uint64_t version = pc.ScreenVersion();
      pc.Circle(c.x, c.y, c.radius, colour, c.start, c.end, c.aspect);
      const std::vector<int> after = ScreenPixels(pc);
      int wrong = 0;
      for (std::size_t i = 0; i < after.size(); ++i) wrong += after[i] != expected[i] ? 1 : 0;
      EXPECT_EQ(wrong, 0) << "pixels wrong: " << c.what << ", " << step;
      EXPECT_EQ(pc.ScreenVersion() != version, expected != before) << c.what << ", " << step;
    };
    drawOver(1, "drawn");
    drawOver(1, "drawn again");
    pc.FilledBox(c.x - 40, c.y - 3, c.x + 5, c.y + 2, 1);
    drawOver(0, "erased over a box");
    drawOver(0, "erased again");
    pc.Line(c.x - 40, c.y + 20, c.x + 40, c.y - 20, 0);
    pc.FilledBox(c.x, c.y - 20, c.x + 40, c.y + 20, 1);
    drawOver(1, "drawn over a line and a box");
    EXPECT_EQ(pc.LastX(), c.x) << c.what;
    EXPECT_EQ(pc.LastY(), c.y) << c.what;
  }
}

// --- Flood fill ---

TEST_F(Screen, PaintFillsTheInsideOfABoxAndNothingElse) {
  pc.Box(10, 10, 20, 15);
  pc.Paint(15, 12, 1, 1);
  EXPECT_EQ(CountLit(pc, 10, 10, 20, 15), 11 * 6);
  EXPECT_EQ(CountLit(pc, 0, 0, 639, 199), 11 * 6);
}

TEST_F(Screen, PaintStopsAtTheBorderOfItsOwnRegion) {
  // Two rooms side by side with a shared wall; only the room painted in fills.
  pc.Box(0, 0, 20, 10);
  pc.Line(10, 0, 10, 10);
  pc.Paint(15, 5, 1, 1);
  EXPECT_EQ(CountLit(pc, 11, 1, 19, 9), 9 * 9);
  EXPECT_EQ(CountLit(pc, 1, 1, 9, 9), 0);
  // An open figure lets the fill run out over the whole screen.
  pc.ClearScreen();
  pc.Line(100, 100, 110, 100);
  pc.Paint(300, 50, 1, 1);
  EXPECT_EQ(CountLit(pc, 0, 0, 639, 199), 640 * 200);
}

TEST_F(Screen, PaintOnABorderPixelOrOffScreenPaintsNothing) {
  pc.Box(10, 10, 20, 15);
  pc.Paint(10, 12, 1, 1);
  pc.Paint(-5, 12, 1, 1);
  EXPECT_EQ(CountLit(pc, 0, 0, 639, 199), 2 * 11 + 2 * 4);
}

TEST_F(Screen, BlackPaintWithABlackBorderErasesAFilledDot) {
  // A buoy: filled, then hollowed out again by painting it black and redrawing its outline.
  pc.Circle(50, 50, 3, 1);
  pc.Paint(50, 50, 1, 1);
  const int filled = CountLit(pc, 40, 40, 60, 60);
  pc.Circle(50, 50, 3, 0);
  pc.Paint(50, 50, 0, 0);
  EXPECT_EQ(CountLit(pc, 0, 0, 639, 199), 0);
  pc.Circle(50, 50, 3, 1);
  EXPECT_LT(CountLit(pc, 40, 40, 60, 60), filled);
  EXPECT_EQ(pc.Pixel(50, 50), 0);
}

// --- The drawing language ---

TEST_F(Screen, DrawMovesInEightDirectionsFromTheLastPoint) {
  pc.Line(5, 5, 5, 5);
  pc.Draw("R3 D2 g1 l2 h u");
  EXPECT_EQ(PixelArt(pc, 3, 4, 9, 9),
            ".......\n"
            "..####.\n"
            ".#...#.\n"
            ".#...#.\n"
            "..###..\n"
            ".......\n");
  EXPECT_EQ(pc.LastX(), 4);
  EXPECT_EQ(pc.LastY(), 6);
}

TEST_F(Screen, DrawMoveToAbsoluteAndRelativePoints) {
  pc.Draw("BM 10,10 M 14,10 M+0,3 M-4,-3");
  EXPECT_EQ(PixelArt(pc, 9, 9, 15, 14),
            ".......\n"
            ".#####.\n"
            "..#..#.\n"
            "...###.\n"
            ".....#.\n"
            ".......\n");
  EXPECT_EQ(pc.LastX(), 10);
  EXPECT_EQ(pc.LastY(), 10);
}

TEST_F(Screen, BlindAndReturningMoves) {
  pc.Draw("BM20,20 NR3 ND2 BR5 U2");
  EXPECT_EQ(PixelArt(pc, 19, 17, 26, 23),
            "........\n"
            "......#.\n"
            "......#.\n"
            ".####.#.\n"
            ".#......\n"
            ".#......\n"
            "........\n");
  EXPECT_EQ(pc.LastX(), 25);
  EXPECT_EQ(pc.LastY(), 18);
}

TEST_F(Screen, RotationTurnsLaterMovesCounterClockwise) {
  struct Case {
    const char* angle;
    int endX, endY;  // where "R4" from (50, 50) ends
  };
  for (const Case c :
       {Case{"A0", 54, 50}, Case{"A1", 50, 46}, Case{"A2", 46, 50}, Case{"A3", 50, 54}}) {
    pc.ClearScreen();
    pc.Draw(std::string(c.angle) + "BM50,50 R4");
    EXPECT_EQ(pc.LastX(), c.endX) << c.angle;
    EXPECT_EQ(pc.LastY(), c.endY) << c.angle;
    EXPECT_EQ(CountLit(pc, 40, 40, 60, 60), 5) << c.angle;
  }
  // A relative M turns with the rest.
  pc.Draw("A1 BM50,50 M+4,0");
  EXPECT_EQ(pc.LastX(), 50);
  EXPECT_EQ(pc.LastY(), 46);
}

TEST_F(Screen, ScaleColourAndAngleHoldBetweenStrings) {
  pc.Draw("S8 C1 A0 BM10,10");
  pc.Draw("R2");  // two units of scale 8: four pixels
  EXPECT_EQ(pc.LastX(), 14);
  EXPECT_EQ(CountLit(pc, 10, 10, 14, 10), 5);
  pc.Draw("C0 BM10,10 R2");  // black draws over white
  EXPECT_EQ(CountLit(pc, 0, 0, 639, 199), 0);
  pc.Draw("C1 S2 BM10,10 R3");  // half pixels accumulate and are rounded when plotted
  EXPECT_DOUBLE_EQ(pc.LastX(), 11.5);
  pc.Draw("R1");
  EXPECT_DOUBLE_EQ(pc.LastX(), 12);
  EXPECT_EQ(CountLit(pc, 10, 10, 12, 10), 3);
}

TEST_F(Screen, TheVectorFontPositioningStringOnlyMovesThePen) {
  pc.Draw("S4C 1A0BM 15, 185BR 7");
  EXPECT_EQ(pc.LastX(), 22);
  EXPECT_EQ(pc.LastY(), 185);
  EXPECT_EQ(CountLit(pc, 0, 0, 639, 199), 0);
}

TEST_F(Screen, MalformedDrawingStringsAreRefusedWholeAndNamed) {
  for (const char* bad :
       {"Q3", "R3 X", "M10", "M10,", "A4", "S0", "S256", "C", "M1 2", "C2", "C255"}) {
    pc.Line(5, 5, 5, 5, 0);
    try {
      pc.Draw(std::string("R2 ") + bad);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const PlatformError& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Illegal function call"), std::string::npos);
    }
    EXPECT_EQ(CountLit(pc, 0, 0, 639, 199), 0) << bad << " drew something";
  }
}

// The graphics screen has two colours: every service refuses any other, drawing nothing.
TEST_F(Screen, ColoursOtherThanBlackAndWhiteAreRefused) {
  struct Case {
    const char* name;
    void (*draw)(VirtualPC&, int colour);
  };
  const Case cases[] = {
      {"LINE", [](VirtualPC& pc, int c) { pc.Line(10, 10, 50, 50, c); }},
      {"LINE", [](VirtualPC& pc, int c) { pc.LineTo(50, 50, c); }},
      {"LINE", [](VirtualPC& pc, int c) { pc.Box(10, 10, 50, 50, c); }},
      {"LINE", [](VirtualPC& pc, int c) { pc.FilledBox(10, 10, 50, 50, c); }},
      {"PSET", [](VirtualPC& pc, int c) { pc.Plot(10, 10, c); }},
      {"CIRCLE", [](VirtualPC& pc, int c) { pc.Circle(100, 100, 20, c); }},
      {"CIRCLE", [](VirtualPC& pc, int c) { pc.Circle(100, 100, 20, c, -1.0, -2.0); }},
      {"PAINT", [](VirtualPC& pc, int c) { pc.Paint(100, 100, c, 1); }},
      {"PAINT border", [](VirtualPC& pc, int c) { pc.Paint(100, 100, 1, c); }},
  };
  for (const Case& c : cases) {
    for (int colour : {2, -1, 3, 255}) {
      ScriptBackend b;
      VirtualPC screen(b);
      try {
        c.draw(screen, colour);
        ADD_FAILURE() << c.name << " took colour " << colour;
      } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Illegal function call: ") + c.name +
                                             " colour " + std::to_string(colour));
      }
      EXPECT_EQ(CountLit(screen, 0, 0, 639, 199), 0) << c.name << " drew in colour " << colour;
    }
    // Both colours of the screen are taken.
    ScriptBackend b;
    VirtualPC screen(b);
    c.draw(screen, 1);
    c.draw(screen, 0);
  }
}

TEST_F(Screen, EveryChangeOfTheScreenIsCounted) {
  uint64_t v = pc.ScreenVersion();
  pc.Plot(3, 3);
  EXPECT_GT(pc.ScreenVersion(), v);
  v = pc.ScreenVersion();
  pc.Draw("BM 100,100 R5");
  EXPECT_GT(pc.ScreenVersion(), v);
  v = pc.ScreenVersion();
  pc.FilledBox(0, 0, 10, 10);
  EXPECT_GT(pc.ScreenVersion(), v);
  v = pc.ScreenVersion();
  pc.PrintText("A");
  EXPECT_GT(pc.ScreenVersion(), v);
}

}  // namespace
}  // namespace kelvane
