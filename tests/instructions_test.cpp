// The instruction pages: the text table, its markup, the pictures and the page turning.
#include "screen/instructions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/angles.h"
#include "screen/instruction_text.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::CountLit;
using testing::Rig;

// Shows the pages up to `page` (1..8) and stops there, waiting for the key that would turn
// it: the script runs out and the run ends as a headless run does.
void ShowUpToPage(Rig& rig, int page) {
  for (int i = 1; i < page; ++i) rig.backend.script.push_back(" ");
  EXPECT_THROW(ShowInstructions(rig.game), ProgramExit);
}

// The text of row r from column c on, `length` characters.
std::string TextAt(const VirtualPC& pc, int row, int col, std::size_t length) {
  return pc.TextRow(row).substr(static_cast<std::size_t>(col - 1), length);
}

struct PlacedText {
  int page, row, col;
  std::string text;
};

void PrintTo(const PlacedText& c, std::ostream* os) {
  *os << "page " << c.page << " row " << c.row << " column " << c.col << " \"" << c.text << "\"";
}

class PageTextTest : public ::testing::TestWithParam<PlacedText> {};

TEST_P(PageTextTest, StandsWhereItsMarkupPutsIt) {
  const PlacedText& c = GetParam();
  Rig rig;
  ShowUpToPage(rig, c.page);
  EXPECT_EQ(TextAt(rig.pc, c.row, c.col, c.text.size()), c.text);
  // Nothing before it on the row, unless another entry shares the row.
  if (c.col > 1 && c.row != 1) {
    EXPECT_EQ(TextAt(rig.pc, c.row, 1, static_cast<std::size_t>(c.col - 1)),
              std::string(static_cast<std::size_t>(c.col - 1), ' '));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Markup, PageTextTest,
    ::testing::Values(
        // Centred: 12 characters from column 34; 35 characters from 23 (40 - 17.5 rounds up).
        PlacedText{1, 1, 34, "INSTRUCTIONS"},
        PlacedText{8, 25, 23, "Press any Key to Commence the RACE."},
        PlacedText{1, 25, 17, "Press any Key to Learn more about the Kelvane."},
        // A key: blank, key, blank, then the text after the key with its own blanks.
        PlacedText{1, 6, 1,
                   " M     The MAINSAIL is Raised if it is Down OR Everything is Lowered if it "
                   "is Up"},
        PlacedText{1, 23, 1, " H     (Home) The RUDDER will be straightened."},
        // A backslash: the rest of the text from column 1.
        PlacedText{1, 16, 1,
                   "0-9    Any number between 0 & 9 will set the SAIL TENSION ANGLE at that "
                   "value."},
        // Row 1 of the later pages: the page word at column 1, the title centred after it.
        PlacedText{2, 1, 1, "KEYBOARD"},
        PlacedText{2, 1, 21, "DETAILED INSTRUCTIONS ON KEYBOARB USAGE"},
        PlacedText{3, 6, 3,
                   "If the MAINSAIL is DOWN then only the BOOM will be shown on the HELM View."},
        PlacedText{3, 12, 14, "Otherwise the MAINSAIL will be attached to the MAST."},
        PlacedText{4, 5, 1,
                   "     MAINSAIL and JIB             MAINSAIL          MAINSAIL and SPINNAKER"},
        PlacedText{5, 15, 34, "TO TURN LEFT"}, PlacedText{7, 1, 1, "SAILS"},
        PlacedText{7, 1, 30, "TENSION AND CONFUSION"}, PlacedText{8, 1, 1, "MARKERS"},
        PlacedText{8, 1, 34, "BOUY ROUNDING"},
        // The rest of the fixed texts, spelling and blanks as the pages have always shown them.
        PlacedText{1, 3, 9, "The Following Keys are available to the Skipper of AUSTRALIA II"},
        PlacedText{1, 4, 15, "to direct the Movement and Operation of his Vessel."},
        PlacedText{1, 7, 1, " J     The JIB is Raised if it is Down OR Lowered if it is Up"},
        PlacedText{1, 8, 1, " S     The SPINNAKER is Raised if it is Down OR Lowered if it is Up"},
        PlacedText{1, 10, 1,
                   "           Raising any SAIL will automatically Raise the MAINSAIL and"},
        PlacedText{1, 11, 1,
                   "           Raising the SPINNAKER will automaticaly Lower the JIB and "
                   "vice-versa."},
        PlacedText{1, 13, 1, " T     The SAILS are Pulled TIGHTER."},
        PlacedText{1, 14, 1, " L     The SAILS are LOOSENED."},
        PlacedText{1, 17, 1, "                0  being as TIGHT as possible  ( 0 degrees)  &"},
        PlacedText{1, 18, 1, "                9  being as LOOSE as possible  (90 degrees)"},
        PlacedText{1, 21, 1,
                   " <     The RUDDER is Moved for MORE of a LEFT Turn or LESS of a RIGHT Turn"},
        PlacedText{1, 22, 1,
                   " >     The RUDDER is Moved for MORE of a RIGHT Turn or LESS of a LEFT Turn"},
        PlacedText{2, 25, 17, "Press any Key to Learn more about the Kelvane."},
        PlacedText{3, 1, 1, "CONSOLE"},
        PlacedText{3, 1, 16, "DETAILED INSTRUCTIONS FOR CONSOLE INTERPRETATION"},
        PlacedText{3, 25, 17, "Press any Key to Learn more about the Kelvane."},
        PlacedText{4, 1, 1, "SAILS"}, PlacedText{4, 1, 22, "DETAILED INSTRUCTIONS ON SAIL OPTIONS"},
        PlacedText{4, 3, 3,
                   "There are 3 Types of SAIL SETTINGS as Viewed from the PLAN of the CONSOLE."},
        PlacedText{4, 25, 17, "Press any Key to Learn more about the Kelvane."},
        PlacedText{5, 1, 1, "RUDDER"},
        PlacedText{5, 1, 21, "DETAILED INSTRUCTIONS ON RUDDER OPTIONS"},
        PlacedText{5, 3, 17, "There are 9 Different Types of RUDDER SETTINGS."},
        PlacedText{5, 4, 25, "Including 4 in each DIRECTION."},
        PlacedText{5, 6, 34, "TO TURN RIGHT"},
        PlacedText{5, 25, 17, "Press any Key to Learn more about the Kelvane."},
        PlacedText{6, 1, 1, "TACKING"},
        PlacedText{6, 1, 22, "DETAILED INSTRUCTIONS ON HOW TO TACK"},
        PlacedText{6, 25, 17, "Press any Key to Learn more about the Kelvane."},
        PlacedText{7, 25, 17, "Press any Key to Learn more about the Kelvane."}));

TEST(InstructionPages, TensionDigitsStandUnderTheirPictures) {
  Rig rig;
  ShowUpToPage(rig, 4);
  // PrintNumber puts a blank before each digit: the digits stand at columns 8k + 3.
  for (int k = 0; k <= 9; ++k) {
    EXPECT_EQ(TextAt(rig.pc, 21, 8 * k + 2, 2), (std::string{' ', static_cast<char>('0' + k)}))
        << k;
  }
  EXPECT_EQ(TextAt(rig.pc, 19, 9, 63),
            "There are 10 different TENSION ANGLES between 0 and 90 Degrees.");
}

// The tenth tension's drawing stands where the page places it, at x 608: its boom, let out
// square to the hull, runs into the screen's right edge and is cut off there.
TEST(InstructionPages, TheTenthTensionRunsIntoTheRightEdge) {
  Rig rig;
  ShowUpToPage(rig, 4);
  for (int x = 608; x <= 639; ++x) EXPECT_EQ(rig.pc.Pixel(x, 170), 1) << x;  // the boom
  EXPECT_EQ(rig.pc.Pixel(638, 156), 1);  // the jib's foot ends just inside
  // The ninth, at x 544, has its boom out at 80 degrees and ends well inside, before the
  // tenth's hull (below the row of the digits).
  EXPECT_EQ(CountLit(rig.pc, 581, 168, 596, 190), 0);
}

TEST(InstructionPages, EachPageStartsOnAClearScreen) {
  Rig rig;
  ShowUpToPage(rig, 2);
  // Page 1's key rows are gone from page 2.
  EXPECT_EQ(rig.pc.TextRow(23).find("(Home)"), std::string::npos);
}

TEST(InstructionPages, TheLastKeyEndsThePagesAndIsKept) {
  Rig rig;
  for (int i = 1; i < 8; ++i) rig.backend.script.push_back(" ");
  rig.backend.script.push_back(keys::Function(1));
  ShowInstructions(rig.game);  // returns: the options come next
  EXPECT_EQ(rig.st().keyText, keys::Function(1));
  EXPECT_EQ(rig.st().keyIndex, 0);  // a function key's first character is code 0
  EXPECT_NE(rig.pc.TextRow(1).find("BOUY ROUNDING"), std::string::npos);
}

TEST(InstructionPages, KeysTypedAheadDoNotTurnAPage) {
  Rig rig;
  rig.pc.Keys().Push("x");
  rig.pc.Keys().Push("y");
  // The typed-ahead keys are thrown away; page 1 waits for a fresh key.
  EXPECT_THROW(ShowInstructions(rig.game), ProgramExit);
  EXPECT_NE(rig.pc.TextRow(1).find("INSTRUCTIONS"), std::string::npos);
}

TEST(InstructionPages, PagesWithPicturesDrawThem) {
  for (int page : {3, 4, 5, 6, 7}) {
    Rig rig;
    ShowUpToPage(rig, page);
    // Pictures lie between the text rows; rows 1..2 hold text only.
    EXPECT_GT(CountLit(rig.pc, 0, 40, 639, 190), 0) << "page " << page;
  }
}

// --- The pictures -------------------------------------------------------------------------

TEST(InstructionPictures, HullFromAbove) {
  Rig rig;
  rig.st().textX = 100;
  rig.st().textY = 120;
  DrawHullPicture(rig.game);
  const VirtualPC& pc = rig.pc;
  for (auto [x, y] : {std::pair{100, 60}, {100, 75}, {90, 75}, {110, 75}, {100, 45}}) {
    EXPECT_EQ(pc.Pixel(x, y), 1) << x << "," << y;
  }
  // The transom is one straight line from corner to corner.
  EXPECT_EQ(CountLit(pc, 90, 75, 110, 75), 21);
  // The bow is the top of the hull and the transom its bottom.
  EXPECT_EQ(CountLit(pc, 0, 0, 639, 44), 0);
  EXPECT_EQ(CountLit(pc, 0, 76, 639, 199), 0);
  // The mast is a filled dot.
  EXPECT_EQ(pc.Pixel(101, 60), 1);
}

struct RudderCase {
  float angle;
  std::vector<std::pair<int, int>> lit;
  std::vector<std::pair<int, int>> dark;
};

TEST(InstructionPictures, RudderBladeAtTwiceItsAngle) {
  const std::vector<RudderCase> cases = {
      {0, {{64, 89}, {64, 92}, {64, 95}}, {{65, 93}, {63, 93}}},
      {kPi / 4, {{64, 89}, {64, 92}, {67, 92}, {70, 92}}, {{64, 95}}},
      {-kPi / 4, {{64, 92}, {58, 92}}, {{64, 95}, {70, 92}}},
  };
  for (const RudderCase& c : cases) {
    Rig rig;
    rig.st().textX = 64;
    rig.st().textY = 150;
    rig.st().workAngle = c.angle;
    DrawRudderPicture(rig.game);
    for (auto [x, y] : c.lit) EXPECT_EQ(rig.pc.Pixel(x, y), 1) << c.angle << ": " << x << "," << y;
    for (auto [x, y] : c.dark) EXPECT_EQ(rig.pc.Pixel(x, y), 0) << c.angle << ": " << x << "," << y;
  }
}

TEST(InstructionPictures, HelmViewShowsTheMainsailOnlyWhenAsked) {
  for (float v : {0.0f, 1.0f}) {
    Rig rig;
    rig.st().workAngle = v;
    DrawHelmPicture(rig.game);
    const int yv = static_cast<int>(50 * v);
    const VirtualPC& pc = rig.pc;
    EXPECT_EQ(CountLit(pc, 270, 77 + yv, 370, 77 + yv), 101);  // the water line
    EXPECT_EQ(CountLit(pc, 320, 57 + yv, 320, 75 + yv), 19);   // the mast
    EXPECT_EQ(CountLit(pc, 321, 72 + yv, 350, 72 + yv), 30);   // the boom
    // The mainsail runs from the boom end to the masthead.
    EXPECT_EQ(pc.Pixel(335, 65 + yv), v != 0 ? 1 : 0) << v;
  }
}

TEST(InstructionPictures, SpinnakerIsASectorWhenFullAndAnArcWhenSlack) {
  for (float full : {1.0f, -1.0f}) {
    Rig rig;
    rig.st().textX = 500;
    rig.st().textY = 120;
    rig.st().workAngle = kPi / 4;
    rig.st().workY = full;
    rig.st().workValue = 3;
    DrawSailPicture(rig.game);
    const VirtualPC& pc = rig.pc;
    // The top of the arc, straight ahead of the mast.
    EXPECT_GT(CountLit(pc, 498, 41, 502, 44), 0) << full;
    // A radius of the sector, half way out towards the arc's end at 45 degrees.
    EXPECT_EQ(CountLit(pc, 510, 52, 514, 56) > 0, full >= 0) << full;
    // The main sheet runs from the boom end back to the transom only when full.
    EXPECT_EQ(pc.Pixel(500, 75), full >= 0 ? 1 : 0) << full;
  }
}

TEST(InstructionPictures, JibAndItsSheet) {
  for (float full : {1.0f, -1.0f}) {
    Rig rig;
    rig.st().textX = 100;
    rig.st().textY = 120;
    rig.st().workAngle = kPi / 4;
    rig.st().workY = full;
    rig.st().workValue = 1;
    DrawSailPicture(rig.game);
    const VirtualPC& pc = rig.pc;
    // The boom from the mast (100, 60) to (125, 73); the jib's foot from the bow (100, 46).
    EXPECT_EQ(pc.Pixel(125, 73), 1);
    EXPECT_EQ(pc.Pixel(121, 57), 1);
    // The jib sheet runs from the jib's clew back to the mast only when full.
    EXPECT_EQ(CountLit(pc, 109, 58, 111, 59) > 0, full >= 0) << full;
  }
}

// --- The text table -----------------------------------------------------------------------

TEST(InstructionText, BlocksHoldTheirRowsInOrder) {
  const std::vector<std::vector<int>> rows = {
      {1, 3, 4, 6, 7, 8, 10, 11, 13, 14, 16, 17, 18, 21, 22, 23, 25},
      {1, 1, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 17, 18, 19, 25},
      {1, 1, 3, 4, 6},
      {12},
      {25},
      {1, 1, 3, 5},
      {11, 12},
      {19},
      {25},
      {1, 1, 3, 4, 6},
      {15},
      {25},
      {1, 1, 3, 4, 5},
      {15, 16, 18, 19, 21, 22, 23, 25},
      {1, 1, 3, 4, 5, 7, 8, 9, 10, 12, 13, 18, 20, 21, 25},
      {1, 1, 3, 4, 5, 7, 8, 10, 11, 12, 25},
  };
  ASSERT_EQ(static_cast<int>(rows.size()), kInstructionBlockCount);
  for (int k = 1; k <= kInstructionBlockCount; ++k) {
    std::vector<int> got;
    for (const InstructionRow& r : InstructionBlock(k)) got.push_back(r.row);
    EXPECT_EQ(got, rows[static_cast<std::size_t>(k - 1)]) << "block " << k;
  }
}

TEST(InstructionText, EveryRowFitsTheScreen) {
  for (int k = 1; k <= kInstructionBlockCount; ++k) {
    for (const InstructionRow& r : InstructionBlock(k)) {
      ASSERT_FALSE(r.text.empty());
      const char mark = r.text[0];
      // A key row prints one character more than it stores, a backslash row one fewer.
      const std::size_t printed = mark == '^'    ? r.text.size() + 1
                                  : mark == '\\' ? r.text.size() - 1
                                                 : r.text.size();
      EXPECT_LE(printed, mark == '^' || mark == '\\' ? 80u : 78u) << r.text;
      for (char c : r.text) EXPECT_TRUE(c >= 32 && c <= 126) << r.text;
    }
  }
}

TEST(InstructionText, PagesEndWithTheirPrompt) {
  for (int k : {1, 2, 5, 9, 12, 14, 15, 16}) {
    const auto block = InstructionBlock(k);
    EXPECT_EQ(block.back().row, 25) << k;
    EXPECT_EQ(block.back().text.substr(0, 13), "Press any Key") << k;
  }
}

}  // namespace
}  // namespace kelvane
