// The picture's scaling by area coverage: no row or column of the picture is lost at any size
// shown, whole multiples stay exactly blocky, and a redraw of the rows that changed gives the
// pixels of a whole redraw.
#include "backends/controls/area_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "backends/controls/frame.h"

namespace kelvane {
namespace {

constexpr int kW = 640;
constexpr int kH = 200;

// A target of its own: w x h pixels, grey to start with.
struct Pixels {
  Pixels(int w, int h) : w(w), h(h), data(static_cast<std::size_t>(w) * h, 0x00808080u) {}
  ScaleTarget Target() { return ScaleTarget{data.data(), w, h, w * 4}; }
  uint32_t At(int x, int y) const { return data[static_cast<std::size_t>(y) * w + x]; }
  int Red(int x, int y) const { return static_cast<int>((At(x, y) >> 16) & 0xFF); }
  int w;
  int h;
  std::vector<uint32_t> data;
};

std::vector<uint8_t> Blank() {
  return std::vector<uint8_t>(static_cast<std::size_t>(kW) * kH * 3, 0);
}

void Light(std::vector<uint8_t>& rgb, int x, int y, uint8_t v = 255) {
  uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kW + x) * 3];
  p[0] = p[1] = p[2] = v;
}

std::vector<uint8_t> Noise(unsigned seed) {
  std::vector<uint8_t> rgb = Blank();
  std::mt19937 random(seed);
  for (uint8_t& b : rgb) b = static_cast<uint8_t>(random() & 1 ? 255 : 0);
  return rgb;
}

std::vector<ScreenBox> DrawAll(AreaScaler& scaler, const std::vector<uint8_t>& rgb, Pixels& px,
                               const ScreenBox& box) {
  return scaler.Draw(rgb, {}, px.Target(), box, true);
}

// The picture boxes of the window at 700x420, 1000x700 and 1280x984 (the strip of 12 pixels a
// text scale under the picture), of full screen at 1600x1200, and of small pages.
struct Size {
  const char* name;
  ScreenBox box;
};
std::vector<Size> Sizes() {
  return {
      {"window 700x420", FitScreenBox(700, 420 - 12)},
      {"window 1000x700", FitScreenBox(1000, 700 - 12)},
      {"window 1280x984", FitScreenBox(1280, 984 - 24)},
      {"full screen 1600x1200", FitScreenBox(1600, 1200)},
      {"phone 360 wide", FitScreenBox(360, 270)},
      {"page 917x688", ScreenBox{0, 0, 917, 688}},
  };
}

// Brightness along one line of the box: down the middle of the box's columns (`across`) or
// across its rows.
std::vector<int> Profile(const Pixels& px, const ScreenBox& box, bool across) {
  std::vector<int> p;
  if (across) {
    for (int x = 0; x < box.w; ++x) p.push_back(px.Red(box.x + x, box.y + box.h / 2));
  } else {
    for (int y = 0; y < box.h; ++y) p.push_back(px.Red(box.x + box.w / 2, box.y + y));
  }
  return p;
}

// Every fourth column (or row) lit, from `phase`, over the whole picture: each lit one must
// show as a peak in the pixels it covers, at least half as bright as its share of a pixel shown
// (all of it from the picture's own size up), with a pixel of less than half the peak between
// it and the next, so no two lines merge and none goes missing.
void ExpectEveryLineSeen(const Size& size, bool columns) {
  const int lines = columns ? kW : kH;
  const int shown = columns ? size.box.w : size.box.h;
  for (int phase = 0; phase < 4; ++phase) {
    std::vector<uint8_t> rgb = Blank();
    for (int i = phase; i < lines; i += 4) {
      for (int j = 0; j < (columns ? kH : kW); ++j) {
        if (columns) {
          Light(rgb, i, j);
        } else {
          Light(rgb, j, i);
        }
      }
    }
    Pixels px(size.box.x * 2 + size.box.w, size.box.y * 2 + size.box.h);
    AreaScaler scaler;
    DrawAll(scaler, rgb, px, size.box);
    const std::vector<int> p = Profile(px, size.box, columns);
    const int least = 255 * std::min(shown, lines) / lines / 2 - 1;
    int lastPeakAt = -1;
    for (int i = phase; i < lines; i += 4) {
      // The pixels shown that line i covers, even in part.
      const int from = static_cast<int>(static_cast<long long>(i) * shown / lines);
      const int to = static_cast<int>((static_cast<long long>(i + 1) * shown - 1) / lines);
      int peak = 0;
      int peakAt = from;
      for (int k = from; k <= to; ++k) {
        if (p[static_cast<std::size_t>(k)] > peak) {
          peak = p[static_cast<std::size_t>(k)];
          peakAt = k;
        }
      }
      ASSERT_GE(peak, least) << size.name << (columns ? " column " : " row ") << i;
      if (lastPeakAt >= 0) {
        const int valley = *std::min_element(p.begin() + lastPeakAt, p.begin() + peakAt);
        ASSERT_LT(valley, peak / 2) << size.name << (columns ? " columns " : " rows ") << i - 4
                                    << " and " << i << " run together";
      }
      lastPeakAt = peakAt;
    }
  }
}

TEST(AreaScalerTest, EveryLitColumnAndRowShows) {
  for (const Size& size : Sizes()) {
    ExpectEveryLineSeen(size, true);
    ExpectEveryLineSeen(size, false);
  }
}

// Lines one pixel apart (every other one lit) stay apart wherever the picture is shown at
// least as large as it is: each lit one is brighter than both its neighbours.
TEST(AreaScalerTest, AlternateLinesStayApartWhenEnlarged) {
  for (const Size& size : Sizes()) {
    for (const bool columns : {true, false}) {
      const int lines = columns ? kW : kH;
      const int shown = columns ? size.box.w : size.box.h;
      if (shown < lines) continue;
      std::vector<uint8_t> rgb = Blank();
      for (int i = 0; i < lines; i += 2) {
        for (int j = 0; j < (columns ? kH : kW); ++j) {
          if (columns) {
            Light(rgb, i, j);
          } else {
            Light(rgb, j, i);
          }
        }
      }
      Pixels px(size.box.x * 2 + size.box.w, size.box.y * 2 + size.box.h);
      AreaScaler scaler;
      DrawAll(scaler, rgb, px, size.box);
      const std::vector<int> p = Profile(px, size.box, columns);
      // The pixel shown at the middle of each line is mostly that line.
      for (int i = 0; i < lines; ++i) {
        const int mid = static_cast<int>((2LL * i + 1) * shown / (2 * lines));
        const int v = p[static_cast<std::size_t>(mid)];
        if (i % 2 == 0) {
          ASSERT_GE(v, 128) << size.name << " line " << i;
        } else {
          ASSERT_LT(v, 128) << size.name << " line " << i;
        }
      }
    }
  }
}

// At whole multiples each picture pixel is a block of one colour, as nearest neighbour draws it.
TEST(AreaScalerTest, WholeMultiplesAreExactBlocks) {
  const std::vector<uint8_t> rgb = Noise(7);
  for (const ScreenBox& box : {ScreenBox{0, 0, 640, 200}, ScreenBox{3, 2, 1280, 800},
                               ScreenBox{0, 0, 1920, 1200}, ScreenBox{1, 1, 640, 400}}) {
    Pixels px(box.x + box.w + 2, box.y + box.h + 2);
    AreaScaler scaler;
    DrawAll(scaler, rgb, px, box);
    for (int y = 0; y < px.h; ++y) {
      for (int x = 0; x < px.w; ++x) {
        const bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
        uint32_t want = 0x00808080u;
        if (inside) {
          const uint8_t* p = &rgb[(static_cast<std::size_t>((y - box.y) * kH / box.h) * kW +
                                   static_cast<std::size_t>((x - box.x) * kW / box.w)) *
                                  3];
          want = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        }
        ASSERT_EQ(px.At(x, y), want) << box.w << "x" << box.h << " at " << x << "," << y;
      }
    }
  }
}

// A picture pixel shown at least twice as large each way keeps its own colour at its middle
// (where the window's checks and the page's tests sample it), whatever the fraction.
TEST(AreaScalerTest, TheMiddleOfEachPixelKeepsItsColourFromTwiceTheSize) {
  const std::vector<uint8_t> rgb = Noise(11);
  for (const ScreenBox& box :
       {FitScreenBox(1280, 960), FitScreenBox(1600, 1200), ScreenBox{0, 0, 1401, 1051}}) {
    Pixels px(box.w, box.h);
    AreaScaler scaler;
    DrawAll(scaler, rgb, px, box);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const int sx = static_cast<int>((2LL * x + 1) * box.w / (2 * kW));
        const int sy = static_cast<int>((2LL * y + 1) * box.h / (2 * kH));
        const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kW + x) * 3];
        ASSERT_EQ(px.At(sx, sy), (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2])
            << box.w << "x" << box.h << " pixel " << x << "," << y;
      }
    }
  }
}

// Drawing only the rows that changed gives the pixels of drawing all of them, and draws only
// the rows shown that those picture rows reach.
TEST(AreaScalerTest, RedrawingTheChangedRowsEqualsRedrawingAll) {
  struct Change {
    std::vector<int> rows;
  };
  const std::vector<Change> changes = {{{100}}, {{0}}, {{199}}, {{5, 6, 7, 50}}, {{120, 3}}};
  for (const Size& size : Sizes()) {
    for (const Change& change : changes) {
      std::vector<uint8_t> rgb = Noise(3);
      Pixels once(size.box.x * 2 + size.box.w, size.box.y * 2 + size.box.h);
      Pixels twice = once;
      AreaScaler scaler;
      DrawAll(scaler, rgb, twice, size.box);
      for (int y : change.rows) {
        for (int x = 0; x < kW; x += 3) Light(rgb, x, y, static_cast<uint8_t>(x + y));
      }
      const std::vector<ScreenBox> bands =
          scaler.Draw(rgb, change.rows, twice.Target(), size.box, false);
      AreaScaler fresh;
      DrawAll(fresh, rgb, once, size.box);
      ASSERT_EQ(twice.data, once.data) << size.name;
      // The bands: exactly the rows shown that cover a changed picture row, even in part.
      std::vector<int> want;
      for (int y = 0; y < size.box.h; ++y) {
        for (int row : change.rows) {
          const long long lo = static_cast<long long>(y) * kH;
          const long long hi = lo + kH;
          if (lo < static_cast<long long>(row + 1) * size.box.h &&
              hi > static_cast<long long>(row) * size.box.h) {
            want.push_back(size.box.y + y);
            break;
          }
        }
      }
      std::vector<int> got;
      for (const ScreenBox& b : bands) {
        EXPECT_EQ(b.x, size.box.x);
        EXPECT_EQ(b.w, size.box.w);
        for (int y = b.y; y < b.y + b.h; ++y) got.push_back(y);
      }
      EXPECT_EQ(got, want) << size.name;
      EXPECT_TRUE(scaler.Draw(rgb, {}, twice.Target(), size.box, false).empty());
    }
  }
}

// A box larger than the target is drawn only where it is inside, with the pixels it would
// have there if the target held it all.
TEST(AreaScalerTest, AClippedBoxDrawsItsVisiblePartAsTheWholeWould) {
  const std::vector<uint8_t> rgb = Noise(5);
  const ScreenBox whole{0, 0, 917, 688};
  Pixels big(917, 688);
  AreaScaler a;
  DrawAll(a, rgb, big, whole);
  Pixels small(500, 300);
  AreaScaler b;
  const ScreenBox shifted{-201, -99, 917, 688};
  const std::vector<ScreenBox> bands = DrawAll(b, rgb, small, shifted);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].y, 0);
  EXPECT_EQ(bands[0].h, 300);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 500; ++x)
      ASSERT_EQ(small.At(x, y), big.At(x + 201, y + 99)) << x << "," << y;
  }
}

// The page's pixels: red, green and blue bytes in that order with an opaque alpha.
TEST(AreaScalerTest, PixelsInTheTargetsOwnFormat) {
  std::vector<uint8_t> rgb = Blank();
  Light(rgb, 0, 0, 0);
  rgb[0] = 10;
  rgb[1] = 20;
  rgb[2] = 30;
  std::vector<uint32_t> data(640 * 200);
  AreaScaler scaler;
  scaler.Draw(rgb, {}, ScaleTarget{data.data(), 640, 200, 640 * 4, 0, 8, 16, 0xFF000000u},
              ScreenBox{0, 0, 640, 200}, true);
  EXPECT_EQ(data[0], 0xFF1E140Au);
  EXPECT_EQ(data[1], 0xFF000000u);
}

}  // namespace
}  // namespace kelvane
