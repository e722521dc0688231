// Text drawn with the vector font: pen placement, colour, and one glyph per character.
#include "screen/vector_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::CountLit;
using testing::Rig;

void Text(Rig& rig, const std::string& text, const std::string& colour, int x, int y) {
  RaceState& s = rig.st();
  s.textString = text;
  s.textColour = colour;
  s.textX = x;
  s.textY = y;
  DrawText(rig.game);
}

// Glyph k moves the pen k pixels right without drawing, so the pen's end tells which glyphs
// were drawn.
void NumberedGlyphs(Rig& rig) {
  for (int k = 1; k <= 95; ++k) rig.game.fontGlyph[k] = "BR" + std::to_string(k);
}

struct ColourCase {
  const char* textColour;
  int colour;
};
void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.textColour));
}

class TextColourTest : public ::testing::TestWithParam<ColourCase> {};

// The glyph of "X" is a five-pixel stroke to the right from the pen.
TEST_P(TextColourTest, LeadingNumberPicksBlackOrWhite) {
  const ColourCase& c = GetParam();
  for (const int background : {0, 1}) {
    Rig rig;
    rig.game.fontGlyph['X' - 31] = "R4";
    rig.pc.FilledBox(0, 0, 639, 199, background);
    Text(rig, "X", c.textColour, 100, 50);
    // The stroke runs from 7 pixels right of the pen position.
    const int lit = CountLit(rig.pc, 107, 50, 111, 50);
    EXPECT_EQ(lit, c.colour == 1 ? 5 : 0) << "background " << background;
    EXPECT_EQ(rig.pc.Pixel(106, 50), background) << "the lead-in is a blind move";
  }
}

INSTANTIATE_TEST_SUITE_P(Colours, TextColourTest,
                         ::testing::Values(ColourCase{"1,1,1,0,2,4", 1}, ColourCase{"1", 1},
                                           ColourCase{"0", 0}, ColourCase{"2", 1},
                                           ColourCase{"-1", 1}, ColourCase{"", 0},
                                           ColourCase{"0.4", 0}, ColourCase{"0.5", 1}));

TEST(DrawText, EmptyTextOnlyMovesThePen) {
  Rig rig;
  NumberedGlyphs(rig);
  Text(rig, "", "1", 15, 185);
  EXPECT_EQ(rig.pc.LastX(), 22);
  EXPECT_EQ(rig.pc.LastY(), 185);
  EXPECT_EQ(CountLit(rig.pc, 0, 0, 639, 199), 0);
}

TEST(DrawText, EachCharacterDrawsTheGlyphOfItsCode) {
  Rig rig;
  NumberedGlyphs(rig);
  // "S", "t", "a", "r", "t" are glyphs 52, 85, 66, 83 and 85.
  Text(rig, "Start", "1", 120, 154);
  EXPECT_EQ(rig.pc.LastX(), 120 + 7 + 52 + 85 + 66 + 83 + 85);
  EXPECT_EQ(rig.pc.LastY(), 154);

  // The first and last printable characters: the blank is glyph 1 and "~" glyph 95.
  Text(rig, " ~", "1", 10, 20);
  EXPECT_EQ(rig.pc.LastX(), 10 + 7 + 1 + 95);

  // A character outside the font has no glyph: it is passed over, not read past the table.
  Text(rig,
       std::string("A\x7f") + '\n' +
           "\x80"
           "B",
       "1", 10, 20);
  EXPECT_EQ(rig.pc.LastX(), 10 + 7 + 34 + 35);
}

TEST(DrawText, GlyphsFollowOnFromThePenTheLastOneLeft) {
  Rig rig;
  rig.game.fontGlyph['I' - 31] = "U3BD3BR2";  // a stroke up, then on to the next cell
  Text(rig, "III", "1", 200, 100);
  for (const int x : {207, 209, 211}) {
    EXPECT_EQ(CountLit(rig.pc, x, 97, x, 100), 4) << x;
    EXPECT_EQ(rig.pc.Pixel(x + 1, 99), 0) << x;
  }
}

TEST(DrawText, ResetsScaleAndRotationLeftByEarlierDrawing) {
  Rig rig;
  rig.pc.Draw("S8A1C0");  // double size, turned a quarter, black
  rig.game.fontGlyph['X' - 31] = "R4";
  Text(rig, "X", "1", 300, 60);
  // One unit a pixel, unturned, white: the pen went 7 right and the stroke 4 more.
  EXPECT_EQ(CountLit(rig.pc, 307, 60, 311, 60), 5);
  EXPECT_EQ(CountLit(rig.pc, 0, 0, 639, 199), 5);
  EXPECT_EQ(rig.pc.LastX(), 311);
}

}  // namespace
}  // namespace kelvane
