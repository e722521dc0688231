// The committed font and background pictures: their formats, the glyphs' sizes, and the
// backgrounds keeping clear of everything the game draws over them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "screen/buoy_marks.h"
#include "screen/course_map.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::CountLit;
using testing::PixelArt;
using testing::Rig;

std::vector<std::string> Glyphs(Rig& rig) {
  return rig.pc.ReadTextItems("ASCS11.GRP", 95);
}

TEST(FontFile, HoldsOneGlyphOfMovementsPerPrintableCharacter) {
  Rig rig;
  const std::vector<std::string> glyphs = Glyphs(rig);
  ASSERT_EQ(glyphs.size(), 95u);
  // Relative moves only: an absolute M would pull the text to a fixed point, and a colour,
  // scale or rotation would break black text on the white bar.
  const std::regex movements("((B|N)*([UDLREFGH][0-9]*|M[+-][0-9]+,[+-]?[0-9]+))+");
  for (int k = 0; k < 95; ++k) {
    EXPECT_TRUE(std::regex_match(glyphs[static_cast<std::size_t>(k)], movements))
        << "'" << static_cast<char>(k + 32) << "': " << glyphs[static_cast<std::size_t>(k)];
  }
}

// Draws glyph k at the pen (100, 100) on a clear screen.
void DrawGlyphAtPen(Rig& rig, const std::string& glyph) {
  rig.pc.ClearScreen();
  rig.pc.Draw("S4C1A0BM100,100");
  rig.pc.Draw(glyph);
}

TEST(FontFile, GlyphsKeepToTheirCellAndAdvanceTheirWidth) {
  Rig rig;
  const std::vector<std::string> glyphs = Glyphs(rig);
  std::set<std::string> shapes;
  for (int k = 0; k < 95; ++k) {
    const char c = static_cast<char>(k + 32);
    DrawGlyphAtPen(rig, glyphs[static_cast<std::size_t>(k)]);
    const VirtualPC& pc = rig.pc;
    // The pen ends where the next character begins: at most 6 pixels on, on the pen row.
    EXPECT_LE(pc.LastX() - 100, 6) << c;
    EXPECT_GT(pc.LastX() - 100, 0) << c;
    EXPECT_EQ(pc.LastY(), 100) << c;
    // At most 7 rows above the pen row, descenders at most 2 below it; nothing left of the
    // pen or on the next character's first column.
    const int lit = CountLit(pc, 0, 0, 639, 199);
    EXPECT_EQ(CountLit(pc, 100, 93, static_cast<int>(pc.LastX()) - 1, 101), lit) << c;
    // Capitals, digits and the blank sit above the pen row, so a text fits a 7-row bar whose
    // pen row is just below it.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == ' ') {
      EXPECT_EQ(CountLit(pc, 0, 100, 639, 199), 0) << c;
    }
    EXPECT_EQ(lit == 0, c == ' ') << c;
    EXPECT_TRUE(shapes.insert(PixelArt(pc, 100, 93, 105, 101)).second) << c << " repeats a shape";
  }
}

TEST(FontFile, YesNoFitsBeforeTheRightEdge) {
  Rig rig;
  const std::vector<std::string> glyphs = Glyphs(rig);
  rig.pc.Draw("S4C1A0BM614,200BR7");
  for (char c : std::string("Y/N")) rig.pc.Draw(glyphs[static_cast<std::size_t>(c - 32)]);
  EXPECT_LE(rig.pc.LastX(), 640);
  EXPECT_EQ(CountLit(rig.pc, 621, 193, 639, 199), CountLit(rig.pc, 0, 0, 639, 199));
  EXPECT_GT(CountLit(rig.pc, 633, 193, 639, 199), 0);  // the N is all there
}

std::vector<unsigned char> FileBytes(const std::string& name) {
  std::ifstream in(std::string(KELVANE_DATA_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Pictures, AreScreenImagesWithTheirHeader) {
  for (const char* name : {"PAGE1.HVN", "PAGE3.HVN"}) {
    const std::vector<unsigned char> bytes = FileBytes(name);
    ASSERT_EQ(bytes.size(), 7u + 16384u) << name;
    // Mark 253, segment 0xB800, offset 0, length 16384, all little-endian.
    const std::vector<unsigned char> header(bytes.begin(), bytes.begin() + 7);
    EXPECT_EQ(header, (std::vector<unsigned char>{253, 0x00, 0xB8, 0, 0, 0x00, 0x40})) << name;
    Rig rig;
    rig.pc.LoadPicture(name);
    EXPECT_GT(CountLit(rig.pc, 0, 0, 639, 199), 500) << name;
  }
}

// --- The course map's background ----------------------------------------------------------

TEST(CourseMapBackground, KeepsClearOfTheCourseAndTheQuestion) {
  Rig background;
  background.pc.LoadPicture("PAGE1.HVN");
  Rig map;
  ShowCourseMap(map.game);
  // The question strip and the line above it, drawn over the map afterwards.
  EXPECT_EQ(CountLit(background.pc, 0, 176, 639, 199), 0);
  for (int y = 0; y < VirtualPC::kHeight; ++y) {
    for (int x = 0; x < VirtualPC::kWidth; ++x) {
      const int back = background.pc.Pixel(x, y);
      // The map never erases the background...
      if (back == 1) {
        ASSERT_EQ(map.pc.Pixel(x, y), 1) << x << "," << y;
      }
      // ...and draws nothing within 2 pixels of it.
      if (map.pc.Pixel(x, y) == 1 && back == 0) {
        ASSERT_EQ(CountLit(background.pc, x - 2, y - 2, x + 2, y + 2), 0) << x << "," << y;
      }
    }
  }
}

// --- The race screen's background ---------------------------------------------------------

TEST(RaceBackground, HasTheBuoysAsRings) {
  Rig background;
  background.pc.LoadPicture("PAGE3.HVN");
  for (auto [x, y] : {std::pair{350, 100}, {150, 100}, {150, 300}}) {
    Rig ring;
    ring.st().workX = static_cast<float>(x);
    ring.st().workY = static_cast<float>(y);
    DrawMarkHollow(ring.game);
    const int px = x, py = y / 2;
    EXPECT_EQ(PixelArt(background.pc, px - 5, py - 3, px + 5, py + 3),
              PixelArt(ring.pc, px - 5, py - 3, px + 5, py + 3))
        << x << "," << y;
  }
}

struct ClearArea {
  const char* what;
  int x1, y1, x2, y2;
};
void PrintTo(const ClearArea& c, std::ostream* os) {
  *os << c.what;
}

class RaceBackgroundClear : public ::testing::TestWithParam<ClearArea> {};

TEST_P(RaceBackgroundClear, LeavesRoomForWhatTheRaceDraws) {
  const ClearArea& a = GetParam();
  Rig background;
  background.pc.LoadPicture("PAGE3.HVN");
  EXPECT_EQ(CountLit(background.pc, a.x1, a.y1, a.x2, a.y2), 0) << a.what;
}

// Text cells: row r is y 8r - 8 .. 8r - 1, column c is x 8c - 8 .. 8c - 1.
INSTANTIATE_TEST_SUITE_P(
    Areas, RaceBackgroundClear,
    ::testing::Values(
        ClearArea{"markers line", 0, 0, 495, 7}, ClearArea{"messages at the top", 0, 8, 495, 39},
        ClearArea{"messages at the foot", 0, 160, 495, 183},
        ClearArea{"lead report and clock", 8, 192, 495, 199},
        ClearArea{"course boundary, top", 8, 8, 500, 8},
        ClearArea{"course boundary, bottom", 8, 191, 500, 191},
        ClearArea{"course boundary, left", 8, 8, 8, 191},
        ClearArea{"course boundary, right", 500, 8, 500, 191},
        ClearArea{"start line and its label", 155, 140, 481, 150},
        ClearArea{"wind arrow", 544, 5, 596, 31}, ClearArea{"wind speed", 504, 24, 535, 31},
        ClearArea{"helm view 1", 510, 53, 630, 79}, ClearArea{"helm view 2", 510, 133, 630, 159},
        ClearArea{"plan view 1", 503, 80, 614, 118}, ClearArea{"plan view 2", 503, 160, 614, 198},
        ClearArea{"rudder 1", 616, 96, 631, 103}, ClearArea{"tension 1", 616, 104, 623, 111},
        ClearArea{"rudder 2", 616, 176, 631, 183}, ClearArea{"tension 2", 616, 184, 623, 191}));

}  // namespace
}  // namespace kelvane
