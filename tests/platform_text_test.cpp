// The text grid on both screens, and the keyboard, sound, random and pace services that the
// virtual PC hands on to the backend.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "flow/race_loop.h"
#include "platform/bitmap_font.h"
#include "platform/virtual_pc.h"
#include "screen/game.h"
#include "screen/showing.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::CountLit;
using testing::ScriptBackend;

// Remembers its polls and the race passes it was shown.
class RecordingBackend : public ScriptBackend {
 public:
  void Poll() override { ++polls; }
  void Shown(const ShowingInfo& info) override {
    // Other screens are left out, so the list holds nothing but the clocks of race passes, in the
    // order they were shown.
    if (info.screen == Showing::kRace) passes.push_back(info.raceClock);
  }
  int polls = 0;
  std::vector<int> passes;
};

struct Text : ::testing::Test {
  RecordingBackend backend;
  // The PC is built on a reference to the backend, so the backend must be declared first; it then
  // also outlives the PC.
  VirtualPC pc{backend};

  // Rows and columns count from 1 and the string from 0: Cols(25, 75, 6) takes characters 74 to
  // 79, the last six of the row.
  std::string Cols(int row, int col, int n) const { return pc.TextRow(row).substr(col - 1, n); }
  // Keys are added behind those already in the script, so a test may fill part of it by hand
  // first.
  void Script(std::initializer_list<std::string> keys) {
    for (const auto& k : keys) backend.script.push_back(k);
  }
};

// --- Printing, wrapping and scrolling ---

TEST_F(Text, PrintingUpToTheLastColumnOfTheLastRowDoesNotScroll) {
  pc.MoveCursor(1, 1);
  pc.PrintText("TOP");
  // Six letters from column 75 fill columns 75 to 80 exactly.
  pc.MoveCursor(25, 75);
  pc.PrintText("ABCDEF");
  EXPECT_EQ(Cols(25, 75, 6), "ABCDEF");
  EXPECT_EQ(Cols(1, 1, 3), "TOP");
  EXPECT_EQ(pc.CursorRow(), 25);
  // Column 81 means the row is full and the wrap is still owed. Only printing leaves the cursor
  // there; MoveCursor refuses that column.
  EXPECT_EQ(pc.CursorCol(), 81);
  // The next character wraps, and only then does the screen move up.
  pc.PrintText("G");
  // The whole screen has moved up by one, so row 25 is now row 24 and the old row 1 is lost.
  EXPECT_EQ(Cols(24, 75, 6), "ABCDEF");
  EXPECT_EQ(Cols(25, 1, 2), "G ");
  EXPECT_EQ(Cols(1, 1, 3), "   ");
  EXPECT_EQ(pc.CursorCol(), 2);
}

TEST_F(Text, TextWrapsAfterColumnEightyAndANewLineAfterAFullRowIsNotDoubled) {
  pc.MoveCursor(3, 79);
  pc.PrintText("XYZ");
  EXPECT_EQ(Cols(3, 79, 2), "XY");
  EXPECT_EQ(Cols(4, 1, 1), "Z");
  pc.MoveCursor(6, 1);
  // Eighty characters leave the cursor at column 81 of row 6. The new line must settle that owed
  // wrap and no more, ending on row 7 and not on row 8.
  pc.PrintText(std::string(80, '='));
  pc.PrintNewLine();
  EXPECT_EQ(pc.CursorRow(), 7);
  EXPECT_EQ(pc.CursorCol(), 1);
}

TEST_F(Text, ANewLineOnTheLastRowScrollsTextAndPixelsUpOneRow) {
  pc.MoveCursor(2, 1);
  pc.PrintText("SECOND");
  // A text row is 8 pixels high, so y = 20 lies in row 3 (16 to 23). Scrolling by one row takes it
  // to 12, and 199 to 191.
  pc.Plot(300, 20);   // text row 3
  pc.Plot(300, 199);  // bottom row
  pc.MoveCursor(25, 1);
  pc.PrintNewLine();
  EXPECT_EQ(Cols(1, 1, 6), "SECOND");
  EXPECT_EQ(pc.CursorRow(), 25);
  EXPECT_EQ(pc.Pixel(300, 12), 1);
  EXPECT_EQ(pc.Pixel(300, 191), 1);
  // The row that comes in at the bottom must be empty in the picture as well as in the text.
  EXPECT_EQ(CountLit(pc, 0, 192, 639, 199), 0);
  EXPECT_EQ(pc.Pixel(300, 20), 0);
}

struct TabCase {
  int startCol;
  int tab;
  int endRow;
  int endCol;
};
// GoogleTest finds this by argument-dependent lookup and uses it to name the case in its messages,
// so it must stay in the namespace of TabCase.
void PrintTo(const TabCase& c, std::ostream* os) {
  *os << "tab " << c.tab << " from column " << c.startCol;
}

class TabTest : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabTest, MovesRightWithBlanksOrToTheNextRow) {
  ScriptBackend backend;
  VirtualPC pc(backend);
  const TabCase& c = GetParam();
  pc.MoveCursor(5, 1);
  // Stars in columns 1 to 79 make it visible which cells the tab blanks and which it leaves.
  pc.PrintText(std::string(79, '*'));
  pc.MoveCursor(5, c.startCol);
  pc.PrintTab(c.tab);
  EXPECT_EQ(pc.CursorRow(), c.endRow);
  EXPECT_EQ(pc.CursorCol(), c.endCol);
  // From column 5 to tab 20 the blanks cover columns 5 to 19, 15 of them, and the star in column
  // 20 stays. With start and tab equal the length is 0 and nothing may be overwritten.
  if (c.endRow == 5) {  // blanks written over what was there
    EXPECT_EQ(pc.TextRow(5).substr(c.startCol - 1, c.tab - c.startCol),
              std::string(c.tab - c.startCol, ' '));
    EXPECT_EQ(pc.TextRow(5)[c.tab - 1], '*');
  }
}

// A tab at the cursor's own column stays put; one to the left of it, as 20 from 25, is reached on
// the next row.
INSTANTIATE_TEST_SUITE_P(Cases, TabTest,
                         ::testing::Values(TabCase{5, 20, 5, 20}, TabCase{20, 20, 5, 20},
                                           TabCase{25, 20, 6, 20}, TabCase{1, 1, 5, 1},
                                           TabCase{2, 1, 6, 1}));

TEST_F(Text, NumbersArePrintedWithTheirSignPlaceAndATrailingBlank) {
  pc.MoveCursor(1, 1);
  pc.PrintNumber(5);
  pc.PrintNumber(-2.5f);
  // The 5 takes three columns, a blank for its sign and one behind it; -2.5 takes five with its
  // trailing blank. The ninth column was never printed on.
  EXPECT_EQ(Cols(1, 1, 9), " 5 -2.5  ");
}

TEST_F(Text, GraphicsTextIsWhiteOnBlackOverTheWholeCell) {
  // With every pixel lit beforehand, the dark pixels of the cell prove that printing writes the
  // background too.
  pc.FilledBox(0, 0, 639, 199);
  pc.MoveCursor(2, 3);
  pc.PrintText("A");
  const GlyphBits& a = BitmapGlyph('A');
  // Row 2, column 3 starts at x = (3 - 1) * 8 = 16 and y = (2 - 1) * 8 = 8. The highest bit of a
  // glyph byte is its leftmost pixel.
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < 8; ++dx)
      EXPECT_EQ(pc.Pixel(16 + dx, 8 + dy), (a[dy] >> (7 - dx)) & 1) << dx << "," << dy;
  EXPECT_EQ(pc.Pixel(15, 8), 1);  // the neighbouring cell keeps its picture
  EXPECT_EQ(pc.Cell(2, 3).ch, 'A');
}

TEST_F(Text, EveryPrintableCharacterHasItsOwnGlyph) {
  int blank = 0;
  // Codes 33 to 126 leave out the space, which is rightly blank, and DEL.
  for (int code = 33; code < 127; ++code) {
    const GlyphBits& g = BitmapGlyph(static_cast<char>(code));
    bool any = false;
    for (uint8_t row : g) any = any || row != 0;
    blank += any ? 0 : 1;
    // Comparing with lower codes only meets each pair once.
    for (int other = 33; other < code; ++other) {
      EXPECT_NE(g, BitmapGlyph(static_cast<char>(other)))
          << static_cast<char>(code) << " looks like " << static_cast<char>(other);
    }
  }
  EXPECT_EQ(blank, 0);
}

TEST_F(Text, TextModeKeepsColoursPerCellAndRendersThem) {
  pc.SetTextMode();
  pc.SetColours(7, 1);
  // The clearing comes after the colours are set because cleared cells take the current
  // background, which cell (1, 1) shows below.
  pc.ClearScreen();
  pc.MoveCursor(13, 23);
  pc.SetColours(10, 1);
  pc.PrintText(" WINNER ");
  // The text begins with a blank in column 23, so the W stands in column 24.
  EXPECT_EQ(pc.Cell(13, 24).ch, 'W');
  EXPECT_EQ(pc.Cell(13, 24).fg, 10);
  EXPECT_EQ(pc.Cell(13, 24).bg, 1);
  EXPECT_EQ(pc.Cell(1, 1).bg, 1);
  const std::vector<uint8_t> rgb = pc.RenderRGB();
  ASSERT_EQ(rgb.size(), 640u * 200u * 3u);
  // Three bytes a pixel, row after row of 640: pixel (0, 1) begins at byte 1920. The lambda reads
  // the frame copied above, not the live screen.
  auto at = [&](int x, int y) {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * 640 + x);
    return std::vector<int>{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  EXPECT_EQ(at(0, 0), (std::vector<int>{0, 0, 0xAA}));  // blue background
  // Somewhere in the W is a lit pixel in light green.
  bool green = false;
  // Row 13, column 24 covers y from 96 to 103 and x from 184 to 191.
  for (int y = 96; y < 104; ++y)
    for (int x = 184; x < 192; ++x) green = green || at(x, y) == std::vector<int>{0x55, 0xFF, 0x55};
  EXPECT_TRUE(green);
  pc.SetGraphicsMode();
  EXPECT_EQ(at(0, 0), (std::vector<int>{0, 0, 0xAA}));  // the old frame is unchanged
  EXPECT_EQ(pc.RenderRGB()[0], 0);
  EXPECT_EQ(pc.TextRow(13), std::string(80, ' '));
}

TEST_F(Text, ColoursAndCursorPositionsOutOfRangeAreRefused) {
  // Each pair breaks one limit alone, so a missing check cannot hide behind another: foreground 0
  // to 15, background 0 to 7.
  for (auto [fg, bg] : std::vector<std::pair<int, int>>{{16, 0}, {-1, 0}, {0, 8}, {0, -1}}) {
    EXPECT_THROW(pc.SetColours(fg, bg), PlatformError) << fg << "," << bg;
  }
  EXPECT_NO_THROW(pc.SetColours(15, 7));
  for (auto [row, col] : std::vector<std::pair<int, int>>{{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    EXPECT_THROW(pc.MoveCursor(row, col), PlatformError) << row << "," << col;
  }
}

TEST_F(Text, ClearScreenEmptiesBothLayersAndHomesTheCursor) {
  // The cursor is switched on here to show that clearing moves it home without hiding it.
  pc.MoveCursor(10, 10, true);
  pc.PrintText("HELLO");
  pc.Line(0, 0, 639, 199);
  pc.ClearScreen();
  EXPECT_EQ(pc.CursorRow(), 1);
  EXPECT_EQ(pc.CursorCol(), 1);
  EXPECT_TRUE(pc.CursorVisible());
  EXPECT_EQ(pc.TextRow(10), std::string(80, ' '));
  EXPECT_EQ(CountLit(pc, 0, 0, 639, 199), 0);
}

// --- Keyboard ---

TEST_F(Text, InputLineEchoesEditsAndEndsAtEnter) {
  // Backspace takes back the x, and the arrow and Ctrl-C are neither kept nor echoed, which leaves
  // 1, 2 and 3.
  Script({"1", "2", "x", keys::kBackspace, keys::Up(), keys::Ctrl('C'), "3", keys::kEnter});
  pc.MoveCursor(20, 1);
  EXPECT_EQ(pc.InputLine("ENTER ANY NUMBER SEED "), "123");
  // InputLine adds the question mark and a blank to the prompt itself. The 3 is echoed in column
  // 27, where the x had been.
  EXPECT_EQ(Cols(20, 1, 30), "ENTER ANY NUMBER SEED ? 123   ");
  EXPECT_EQ(pc.CursorRow(), 21);
  EXPECT_EQ(pc.CursorCol(), 1);
  // Once the line is taken the cursor no longer blinks through what follows.
  EXPECT_FALSE(pc.CursorVisible());
}

// Notes whether the text cursor shows each time a key is asked for.
class CursorWatchingBackend : public ScriptBackend {
 public:
  void KeyWanted(bool blocking) override {
    // The cursor is noted before the base class handles the request, so the value is the one that
    // holds while the key is awaited.
    if (pc_ != nullptr) shownAtKey.push_back(pc_->CursorVisible());
    ScriptBackend::KeyWanted(blocking);
  }
  // The pointer is borrowed, and the call must still go on to the base class, which needs the PC
  // as well.
  void Attach(VirtualPC& pc) override {
    pc_ = &pc;
    ScriptBackend::Attach(pc);
  }
  std::vector<bool> shownAtKey;

 private:
  VirtualPC* pc_ = nullptr;
};

TEST(InputLine, TheCursorShowsWhileTypingOnly) {
  CursorWatchingBackend backend;
  VirtualPC pc(backend);
  backend.script = {"4", "2", keys::kEnter};
  // The cursor starts hidden, so it can only be InputLine that shows it.
  pc.MoveCursor(20, 1, false);
  EXPECT_EQ(pc.InputLine("ENTER ANY NUMBER SEED "), "42");
  // One entry for each key asked for: 4, 2 and Enter.
  EXPECT_EQ(backend.shownAtKey, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(pc.CursorVisible());
}

// The old machine's line holds 255 characters: further keys are ignored, not echoed, until a
// Backspace makes room again.
TEST_F(Text, InputLineTakesAtMost255Characters) {
  // Of 300 sevens 255 are kept and 45 ignored. Backspace leaves 254, the 8 makes 255 again, and
  // the 9 finds no room.
  for (int i = 0; i < 300; ++i) backend.script.push_back("7");
  Script({keys::kBackspace, "8", "9", keys::kEnter});
  pc.MoveCursor(1, 1);
  const std::string line = pc.InputLine("ENTER ANY NUMBER SEED ");
  EXPECT_EQ(line, std::string(254, '7') + "8");
  // The prompt (24 characters) and 255 echoed ones fill three rows and 39 columns.
  EXPECT_EQ(Cols(1, 1, 24), "ENTER ANY NUMBER SEED ? ");
  // 24 + 255 = 279 = 3 * 80 + 39, so the 8 is in column 39 of row 4 with a seven before it and a
  // blank after.
  EXPECT_EQ(Cols(4, 38, 3), "78 ");
  EXPECT_EQ(pc.CursorRow(), 5);
}

TEST_F(Text, BackspaceOnAnEmptyLineKeepsThePrompt) {
  Script({keys::kBackspace, keys::kBackspace, "A", keys::kEnter});
  pc.MoveCursor(3, 1);
  EXPECT_EQ(pc.InputLine("NAME"), "A");
  EXPECT_EQ(Cols(3, 1, 8), "NAME? A ");
}

TEST_F(Text, WaitKeysJoinsTheKeysWithoutEcho) {
  Script({"y", keys::Function(1)});
  EXPECT_EQ(pc.WaitKeys(2), "y" + keys::Function(1));
  EXPECT_EQ(pc.TextRow(1), std::string(80, ' '));
}

TEST_F(Text, ReadKeyInARaceOnlyPollsAndOutsideOneAsksForAScriptKey) {
  // This key must still be there after the polled reads: with polling on, ReadKey returns an empty
  // string rather than taking it.
  Script({"k"});
  pc.SetKeyPolling(true);
  EXPECT_EQ(pc.ReadKey(), "");
  EXPECT_EQ(backend.polls, 1);
  pc.Keys().Push("q");
  EXPECT_EQ(pc.ReadKey(), "q");
  EXPECT_EQ(backend.polls, 1);  // a waiting key needs no poll
  pc.SetKeyPolling(false);
  EXPECT_EQ(pc.ReadKey(), "k");
  EXPECT_THROW(pc.ReadKey(), ProgramExit);  // the script is used up
}

TEST_F(Text, FlushingThrowsAwayTypedKeysButNeverScriptKeysToCome) {
  Script({"s"});
  pc.Keys().Push("a");
  pc.Keys().Push("b");
  pc.FlushKeyboardBuffer();
  EXPECT_TRUE(pc.Keys().Empty());
  EXPECT_EQ(backend.script.size(), 1u);
  EXPECT_EQ(pc.WaitKeys(1), "s");
}

// --- Sound, random numbers, clock and pace ---

TEST_F(Text, TonesAreCheckedAndQueuedAtTheBackendsTime) {
  backend.now = 2.0;
  // Durations are given in clock ticks, 18.2 to the second, so this note lasts one second.
  pc.Tone(440, 18.2);
  ASSERT_EQ(pc.Sound().Notes().size(), 1u);
  EXPECT_DOUBLE_EQ(pc.Sound().Notes()[0].start, 2.0);
  EXPECT_DOUBLE_EQ(pc.Sound().Notes()[0].duration, 1.0);
  EXPECT_DOUBLE_EQ(pc.Sound().Notes()[0].frequency, 440);
  // Values just outside each limit are refused, while 37 and a duration of 0, the lowest ones, are
  // taken.
  EXPECT_THROW(pc.Tone(36, 1), PlatformError);
  EXPECT_THROW(pc.Tone(32768, 1), PlatformError);
  EXPECT_THROW(pc.Tone(440, -1), PlatformError);
  EXPECT_THROW(pc.Tone(440, 65536), PlatformError);
  EXPECT_NO_THROW(pc.Tone(37, 0));
}

TEST_F(Text, EqualSeedsGiveEqualSequencesAndSeedsAreRangeChecked) {
  pc.Randomize(-32768);
  const float a = pc.Random(), b = pc.Random();
  // Seeding again with the same number restarts the sequence, so the floats must match exactly and
  // not just nearly.
  pc.Randomize(-32768);
  EXPECT_EQ(pc.Random(), a);
  EXPECT_EQ(pc.Random(), b);
  EXPECT_THROW(pc.Randomize(32768), PlatformError);
  EXPECT_THROW(pc.Randomize(-32769), PlatformError);
}

TEST_F(Text, TimeTextIsHoursMinutesAndSeconds) {
  const std::string t = pc.TimeText();
  ASSERT_EQ(t.size(), 8u) << t;
  EXPECT_EQ(t[2], ':');
  EXPECT_EQ(t[5], ':');
  for (int at : {0, 1, 3, 4, 6, 7})
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(t[at]))) << t;
  EXPECT_LE(std::stoi(t.substr(0, 2)), 23);
  EXPECT_LE(std::stoi(t.substr(3, 2)), 59);
  // Sixty is allowed for a leap second.
  EXPECT_LE(std::stoi(t.substr(6, 2)), 60);
}

TEST_F(Text, PaceRunsOnTheBackendsClock) {
  // Two thousand turns of the wait loop count as 0.1 s, that is 20000 a second. The times below
  // add up on the same clock: 0.1, 1.6, 1.8.
  pc.BusyWait(2000);
  EXPECT_NEAR(backend.now, 0.1, 1e-12);
  pc.Pause(1.5);
  EXPECT_NEAR(backend.now, 1.6, 1e-12);
  Game game(pc);
  game.st.raceClock = -3;
  BeginRacePass(game);  // each race pass waits 0.2 s
  EXPECT_NEAR(backend.now, 1.8, 1e-12);
  EXPECT_EQ(backend.passes, std::vector<int>{-3});
}

TEST(RacePassLimit, EndsTheProgramWithStatusThreeAtTheGivenClock) {
  RecordingBackend backend;
  VirtualPC pc(backend);
  Game game(pc);
  game.maxPasses = 2;
  game.st.raceClock = 1;
  BeginRacePass(game);
  game.st.raceClock = 2;
  // Caught by hand, since EXPECT_THROW would not give access to the status.
  try {
    BeginRacePass(game);
    FAIL() << "no exit";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 3);
  }
  EXPECT_EQ(backend.passes, (std::vector<int>{1, 2}));  // the backend heard of it first
}

}  // namespace
}  // namespace kelvane
