// Start-up, options, the race clock and the race end, run on a scripted virtual PC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "flow/options.h"
#include "flow/race_end.h"
#include "flow/race_loop.h"
#include "flow/start_up.h"
#include "model/race_over.h"
#include "screen/message_line.h"
#include "screen/showing.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::CountLit;
using testing::Rig;

std::string Cols(const Rig& rig, int row, int col, int n) {
  return rig.pc.TextRow(row).substr(col - 1, n);
}

struct SeedCase {
  std::string typed;
  std::string shown;  // after "SEED = "
  long seed;          // given to the generator
};
void PrintTo(const SeedCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.typed);
}

class SeedTest : public ::testing::TestWithParam<SeedCase> {};

TEST_P(SeedTest, TypedSeedIsHalvedIntoRangeAndRounded) {
  Rig rig;
  rig.backend.script = {"x", "Y"};  // a key other than Y or N is ignored
  rig.Type(GetParam().typed);
  rig.backend.script.push_back("\r");
  StartProgram(rig.game);
  EXPECT_EQ(Cols(rig, 23, 1, 8 + GetParam().shown.size()), "SEED = " + GetParam().shown + " ");
  EXPECT_EQ(rig.game.randomSeed, GetParam().seed);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, SeedTest,
    ::testing::Values(SeedCase{"100000", " 25000", 25000}, SeedCase{"-70000", "-17500", -17500},
                      SeedCase{"32000", " 32000", 32000}, SeedCase{"12.5", " 12.5", 13},
                      SeedCase{"-0.5", "-.5", -1}, SeedCase{"hello", " 0", 0},
                      SeedCase{"", " 0", 0},
                      // Too large for a single: taken as the largest single, then halved.
                      SeedCase{"1E40", " 16384", 16384},
                      SeedCase{std::string(50, '9'), " 16384", 16384}));

// A seed typed far beyond the 255 characters of a line stops there: the title stays on the
// screen above the question.
TEST(StartProgram, AVeryLongSeedNeverScrollsTheTitleAway) {
  Rig rig;
  rig.backend.script = {"Y"};
  rig.Type(std::string(600, '9'));
  rig.backend.script.push_back("\r");
  StartProgram(rig.game);
  EXPECT_EQ(Cols(rig, 5, 37, 7), "KELVANE");
  EXPECT_EQ(Cols(rig, 20, 1, 30), "ENTER ANY NUMBER SEED ? 999999");
  EXPECT_EQ(Cols(rig, 23, 1, 14), "SEED =  16384 ");
  EXPECT_EQ(rig.game.randomSeed, 16384);
}

TEST(StartProgram, EqualSeedsGiveEqualRaces) {
  float first[2];
  for (float& value : first) {
    Rig rig;
    rig.game.answers.seed = "1234";
    StartProgram(rig.game);
    ResetRaceState(rig.game.race);
    value = rig.st().windSpeed + rig.st().boats[1].posX * 100;
  }
  EXPECT_EQ(first[0], first[1]);
}

TEST(StartProgram, NoToTheSeedQuestionSeedsFromTheClock) {
  Rig rig;
  rig.backend.script = {"n"};
  StartProgram(rig.game);
  EXPECT_GE(rig.game.randomSeed, 0);
  EXPECT_LE(rig.game.randomSeed, 141);
  EXPECT_EQ(rig.st().boats[1].boatName, "AUSTRALIA II");
  EXPECT_EQ(rig.st().boats[2].boatName, "LIBERTY");
  EXPECT_FALSE(rig.game.fontGlyph[95].empty());
}

// "SEED = n" of a seed taken from the clock stays on the screen for 1.5 s of game time before
// the course map; a typed seed is known to the player and goes on at once.
TEST(StartProgram, AClockSeedStaysOnTheScreenLongEnoughToBeNoted) {
  struct Case {
    std::vector<std::string> keys;
    double seconds;
  };
  const Case cases[] = {{{"N"}, 1.5}, {{"n"}, 1.5}, {{"Y", "5", "\r"}, 0}};
  for (const Case& c : cases) {
    Rig rig;
    for (const std::string& k : c.keys) rig.backend.script.push_back(k);
    StartProgram(rig.game);
    EXPECT_DOUBLE_EQ(rig.backend.now, c.seconds) << c.keys[0];
    EXPECT_EQ(Cols(rig, 23, 1, 7), "SEED = ");
    EXPECT_FALSE(rig.pc.CursorVisible()) << c.keys[0];  // no cursor over the course map
  }
}

// Keys typed before a question is asked (during a race, the race end or the screen before)
// never answer it: each question throws them away first.
TEST(Questions, KeysTypedAheadNeverAnswer) {
  struct Case {
    const char* name;
    void (*ask)(Rig&);
    // What the typed-ahead "Y" would have done, and what the "n" asked for does.
    bool (*answeredByN)(Rig&);
  };
  const Case cases[] = {
      {"seed question", [](Rig& r) { StartProgram(r.game); },
       [](Rig& r) { return r.pc.TextRow(20) == std::string(80, ' '); }},
      {"instructions question",
       [](Rig& r) {
         r.game.answers.seed = "1";
         StartProgram(r.game);
         r.st().keyText = AskForInstructions(r.game) ? "Y" : "N";
       },
       [](Rig& r) { return r.st().keyText == "N"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.pc.Keys().Push("Y");
    rig.pc.Keys().Push("1");
    rig.backend.script = {"n"};
    c.ask(rig);
    EXPECT_TRUE(c.answeredByN(rig));
  }
}

// A headless backend types only what is asked for; this one also types `extra` at the first
// request, as a player typing on fast would.
class TypingOnBackend : public testing::ScriptBackend {
 public:
  void KeyWanted(bool blocking) override {
    ScriptBackend::KeyWanted(blocking);
    for (const std::string& k : extra) pc_->Keys().Push(k);
    extra.clear();
  }
  void Attach(VirtualPC& pc) override {
    pc_ = &pc;
    ScriptBackend::Attach(pc);
  }
  std::vector<std::string> extra;

 private:
  VirtualPC* pc_ = nullptr;
};

// In two-player mode "y" and "n" are race keys: one typed on after the key that ends the taunt
// must not answer the race-again question before the time breakdown has been seen.
TEST(EndMatch, AKeyTypedOnDuringTheTauntNeverAnswersRaceAgain) {
  for (const char* early : {"y", "n"}) {
    TypingOnBackend backend;
    VirtualPC pc(backend);
    Game game(pc);
    game.st.boats[1].boatName = "AUSTRALIA II";
    game.st.boats[2].boatName = "LIBERTY";
    game.st.outcomeCode = 32;
    backend.script = {" ", early[0] == 'y' ? "N" : "Y"};
    backend.extra = {early};
    EXPECT_EQ(EndMatch(game), early[0] == 'n') << early;
    EXPECT_TRUE(backend.script.empty()) << early;
  }
}

// Keys pressed at given game times after the race-again question shows: a key is put into the
// key buffer when the game's clock passes its time, while the game pauses or waits for a key.
// The taunt is ended by a key at once.
class TimedKeysBackend : public testing::ScriptBackend {
 public:
  struct Press {
    double at;  // seconds after the question shows
    std::string key;
  };
  void Attach(VirtualPC& pc) override {
    pc_ = &pc;
    ScriptBackend::Attach(pc);
  }
  void Shown(const ShowingInfo& info) override {
    if (info.screen == Showing::kRaceAgainQuestion) questionAt_ = now;
  }
  void Sleep(double seconds) override {
    now += seconds;
    PushDue();
  }
  void KeyWanted(bool blocking) override {
    if (!questionAt_) {
      ScriptBackend::KeyWanted(blocking);
      return;
    }
    if (presses.empty()) throw ProgramExit{0};
    now = std::max(now, *questionAt_ + presses.front().at);
    PushDue();
  }
  std::deque<Press> presses;

 private:
  void PushDue() {
    while (questionAt_ && !presses.empty() && *questionAt_ + presses.front().at <= now) {
      pc_->Keys().Push(presses.front().key);
      presses.pop_front();
    }
  }
  VirtualPC* pc_ = nullptr;
  std::optional<double> questionAt_;
};

// The race-again question takes only a key pressed once it has shown for a second of game time:
// in two-player mode N steers boat 2, and one pressed on from the race never ends the program.
TEST(EndMatch, RaceAgainTakesOnlyAKeyPressedASecondAfterItShows) {
  // What the question made of the keys: "race again", "end" or "still asking".
  using Answer = std::string;
  const Answer kRaceAgain = "race again", kEnd = "end", kNone = "still asking";
  struct Case {
    const char* name;
    std::vector<TimedKeysBackend::Press> presses;
    Answer answer;
  };
  std::vector<TimedKeysBackend::Press> held;  // a key held down, repeating through the second
  for (int i = 0; i < 33; ++i) held.push_back({i * 0.03, "N"});
  const Case cases[] = {
      {"N as it shows", {{0, "N"}}, kNone},
      {"N half a second on", {{0.5, "n"}}, kNone},
      {"N at the end of the second", {{0.999, "N"}}, kNone},
      {"N just after the second", {{1.001, "N"}}, kEnd},
      {"N much later", {{30, "n"}}, kEnd},
      {"Y after the second", {{1.5, "Y"}}, kRaceAgain},
      {"N in the second, Y after it", {{0.5, "N"}, {1.2, "y"}}, kRaceAgain},
      {"Y in the second, N after it", {{0.2, "Y"}, {1.2, "N"}}, kEnd},
      {"N held through the second", held, kNone},
      {"another key after the second, then N", {{1.1, "x"}, {1.3, "N"}}, kEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimedKeysBackend backend;
    VirtualPC pc(backend);
    Game game(pc);
    game.st.boats[1].boatName = "AUSTRALIA II";
    game.st.boats[2].boatName = "LIBERTY";
    game.st.outcomeCode = 22;
    game.st.playMode = 2;
    backend.script = {" "};  // ends the taunt
    backend.presses.assign(c.presses.begin(), c.presses.end());
    Answer answer = kNone;
    try {
      answer = EndMatch(game) ? kRaceAgain : kEnd;
    } catch (const ProgramExit&) {
      // no key left: the question still waits
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_TRUE(backend.presses.empty());
  }
}

TEST(ResetRaceState, YachtsStartEitherSideOfTheMiddleFacingAway) {
  for (int seed = 0; seed < 20; ++seed) {
    Rig rig;
    rig.pc.Randomize(seed);
    ResetRaceState(rig.game.race);
    const BoatState& b1 = rig.st().boats[1];
    const BoatState& b2 = rig.st().boats[2];
    EXPECT_EQ(b1.posX + b2.posX, 700);
    EXPECT_TRUE(b1.posX == 345 || b1.posX == 355);
    for (const BoatState* b : {&b1, &b2}) {
      EXPECT_EQ(b->heading, b->posX < 350 ? 3.1415927f : 0.0f);
      EXPECT_EQ(b->posY, 376);
      EXPECT_EQ(b->trackX[20], 350);
      EXPECT_EQ(b->trackIndex, 1);
    }
    EXPECT_GE(rig.st().windSpeed, 15);
    EXPECT_LT(rig.st().windSpeed, 20);
  }
}

struct LengthCase {
  int length;
  float timeScale;
  float clockAtSetup;
};
void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << "length " << c.length;
}

class GameLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(GameLengthTest, LengthSetsTimeScaleAndCountDown) {
  Rig rig;
  rig.game.answers = {std::nullopt, 3, GetParam().length, 9, true};
  ChooseOptions(rig.game);
  EXPECT_FLOAT_EQ(rig.st().timeScale, GetParam().timeScale);
  EXPECT_EQ(rig.st().clockAtSetup, GetParam().clockAtSetup);
  EXPECT_EQ(rig.st().raceClock, GetParam().clockAtSetup);
  EXPECT_EQ(rig.st().playMode, 2);
  EXPECT_EQ(rig.st().paceDelay, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, GameLengthTest,
    ::testing::Values(LengthCase{0, 2.5f, -21}, LengthCase{1, 2.388889f, -21},
                      LengthCase{2, 2.277778f, -21}, LengthCase{3, 2.166667f, -21},
                      LengthCase{4, 2.055556f, -21}, LengthCase{5, 1.944444f, -21},
                      LengthCase{6, 1.833333f, -25}, LengthCase{7, 1.722222f, -25},
                      LengthCase{8, 1.611111f, -25}, LengthCase{9, 1.5f, -29}));

struct InstructionsCase {
  std::vector<std::string> keys;
  bool wanted;
  int visits;  // showings of the blinking "Y/N"
};

TEST(AskForInstructions, RefusedKeysAreThrownAwayAndTheBlinkingGoesOn) {
  const InstructionsCase cases[] = {
      {{"n"}, false, 1}, {{"Y"}, true, 1}, {{"x", "N"}, false, 2}, {{"q", "7", "y"}, true, 3}};
  for (const InstructionsCase& c : cases) {
    Rig rig;
    rig.game.answers.seed = "1";
    StartProgram(rig.game);  // reads the font
    rig.pc.ClearScreen();
    for (const std::string& k : c.keys) rig.backend.script.push_back(k);
    const double before = rig.backend.now;
    EXPECT_EQ(AskForInstructions(rig.game), c.wanted) << c.keys.back();
    // Odd showings are black on white, even ones white on black.
    EXPECT_EQ(rig.pc.Pixel(611, 194), c.visits % 2) << c.keys.back();
    EXPECT_EQ(rig.st().textColour, c.visits % 2 == 1 ? "1" : "0") << c.keys.back();
    // Each refused key is followed by a pause of 15000 counts.
    EXPECT_NEAR(rig.backend.now - before, (c.visits - 1) * 15000 * VirtualPC::kSecondsPerCount,
                1e-9)
        << c.keys.back();
    EXPECT_GT(CountLit(rig.pc, 403, 193, 607, 199), 0);  // the question's strip
  }
}

TEST(ChooseOptions, RefusedKeysAreIgnoredAndAnswersEchoed) {
  Rig rig;
  // "4" and "x" are refused silently at the way of play, "a" at the length.
  rig.backend.script = {"4", "x", "3", "a", "9", "0"};
  ChooseOptions(rig.game);
  EXPECT_EQ(rig.st().playMode, 2);
  EXPECT_EQ(Cols(rig, 15, 5, 44), "ENTER YOUR SELECTION from   1  to  3   =  3 ");
  EXPECT_FLOAT_EQ(rig.st().timeScale, 1.5f);
  EXPECT_EQ(rig.st().paceDelay, 9);
}

TEST(ShowRaceClock, CountDownShowsHoursMinutesSeconds) {
  Rig rig;
  rig.pc.MoveCursor(25, 47);
  rig.pc.PrintText("-    h    m    s");
  rig.st().raceClock = -21;
  ShowRaceClock(rig.game);
  EXPECT_EQ(Cols(rig, 25, 47, 16), "- 0  h 5  m 15 s");
  rig.st().raceClock = 245;  // 1 h 1 m 15 s
  ShowRaceClock(rig.game);
  EXPECT_EQ(Cols(rig, 25, 47, 16), "- 1  h 1  m 15 s");
}

// --- The race loop ---

// A race as it stands after the options: way of play as offered on the screen (1..3), game
// length 0 (a count-down from -21) and the difficulty given.
void StartRace(Rig& rig, int mode, int difficulty) {
  rig.game.answers = {std::string("1"), mode, 0, difficulty, true};
  StartProgram(rig.game);
  ResetRaceState(rig.game.race);
  ChooseOptions(rig.game);
  SetUpRaceScreen(rig.game);
}

// Whether any note of `hertz` has been queued so far.
bool Sounded(Rig& rig, double hertz) {
  for (const SoundNote& n : rig.pc.Sound().Notes()) {
    if (n.frequency == hertz) return true;
  }
  return false;
}

TEST(RacePass, CountDownThenTheGunDropsTheMinusSign) {
  Rig rig;
  StartRace(rig, 2, 9);
  EXPECT_EQ(Cols(rig, 25, 47, 16), "-    h    m    s");
  RacePass(rig.game);
  EXPECT_EQ(rig.st().raceClock, -20);
  EXPECT_EQ(Cols(rig, 25, 47, 16), "- 0  h 5  m 0  s");
  while (rig.st().raceClock < -1) RacePass(rig.game);
  EXPECT_EQ(Cols(rig, 25, 47, 16), "- 0  h 0  m 15 s");
  EXPECT_FALSE(Sounded(rig, 262));  // the gun tune opens on middle C
  RacePass(rig.game);
  EXPECT_EQ(Cols(rig, 25, 47, 16), "  0  h 0  m 0  s");
  EXPECT_TRUE(Sounded(rig, 262));
  RacePass(rig.game);
  EXPECT_EQ(Cols(rig, 25, 47, 16), "  0  h 0  m 15 s");
}

struct PaceCase {
  const char* name;
  int mode;        // as offered on the screen
  int difficulty;  // 0 the easiest
  float legStatus1;
  long counts;  // busy-wait counts in one pass
};

void PrintTo(const PaceCase& c, std::ostream* os) {
  *os << c.name;
}

class PaceTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(PaceTest, OnlyPlayerSteeredTurnsWait) {
  const PaceCase& c = GetParam();
  Rig rig;
  StartRace(rig, c.mode, c.difficulty);
  rig.st().boats[1].legStatus = c.legStatus1;
  const float parkedX = rig.st().boats[1].posX;
  const double before = rig.backend.now;
  RacePass(rig.game);
  // Every pass pauses 0.2 s before it begins; the busy waits come on top.
  EXPECT_NEAR(rig.backend.now - before, 0.2 + c.counts * VirtualPC::kSecondsPerCount, 1e-9);
  if (c.legStatus1 == 27) {
    EXPECT_EQ(rig.st().boats[1].posX, parkedX);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaceTest,
    ::testing::Values(PaceCase{"watching", 2, 0, 0, 0},
                      PaceCase{"against_the_computer", 1, 0, 0, 9000},
                      PaceCase{"middling_difficulty", 1, 4, 0, 5000},
                      PaceCase{"two_players", 3, 0, 0, 18000},
                      PaceCase{"two_players_hardest", 3, 9, 0, 0},
                      // A finished yacht is sailed by the computer but its player still waits.
                      PaceCase{"finished_yacht_still_waits", 3, 0, 17, 18000},
                      // A parked yacht has no turn at all.
                      PaceCase{"parked_yacht_has_no_turn", 3, 0, 27, 9000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoatTurn, AFinishedYachtIsSailedByTheComputerEvenInAPlayersMode) {
  Rig rig;
  StartRace(rig, 1, 9);
  rig.st().boats[1].trimQueue = "T";
  RacePass(rig.game);
  EXPECT_EQ(rig.st().boats[1].trimQueue, "");  // the player's command was carried out
  rig.st().boats[1].legStatus = 17;
  rig.st().boats[1].trimQueue = "T";
  RacePass(rig.game);
  EXPECT_EQ(rig.st().boats[1].trimQueue, "T");  // the computer skipper leaves it alone
}

TEST(BoatTurn, TheRaceEndsBeforeTheIncidentChecksOfTheLastFinisher) {
  Rig rig;
  StartRace(rig, 2, 9);
  RaceState& s = rig.st();
  s.boats[2].legStatus = 17;
  // Boat 1 has just finished and lies off the course: its incident checks would end the match
  // as a boundary protest, but the finished race comes first.
  s.boats[1].legStatus = 7;
  s.boats[1].posX = -40;
  s.boats[1].heading = 3.1415927f;
  const float x2 = s.boats[2].posX;
  try {
    RacePass(rig.game);
    FAIL() << "the race went on";
  } catch (const RaceOver& over) {
    EXPECT_TRUE(over.finished);
  }
  EXPECT_EQ(s.loopBoat, 1);
  EXPECT_EQ(s.boats[2].posX, x2);  // boat 2 got no further turn
  EXPECT_EQ(s.outcomeCode, 0);
}

TEST(FormatRaceTime, TwoCharacterFields) {
  Rig rig;
  rig.st().workX = 3725;
  FormatRaceTime(rig.game);
  EXPECT_EQ(rig.st().messageText, "1  h 2  m 5  s ");
  rig.st().workX = 45;
  FormatRaceTime(rig.game);
  EXPECT_EQ(rig.st().messageText, "0  h 0  m 45 s ");
}

TEST(ShowMessageLine, CentredOnColumn31) {
  Rig rig;
  rig.pc.SetGraphicsMode();
  rig.st().messageRow = 21;
  rig.st().messageText = " LIBERTY HAS WON THE HALVERN ";  // 29 characters: column 17 (16.5)
  ShowMessageLine(rig.game);
  EXPECT_EQ(Cols(rig, 21, 16, 31), "  LIBERTY HAS WON THE HALVERN  ");
}

// A match decided by a collision in favour of boat 1 (code 11), boat 1 having rounded two
// marks and boat 2 one.
TEST(EndMatch, BreakdownAfterACollision) {
  Rig rig;
  RaceState& s = rig.st();
  s.boats[1].boatName = "AUSTRALIA II";
  s.boats[2].boatName = "LIBERTY";
  s.boats[1].legStatus = 13;
  s.boats[2].legStatus = 2;
  s.boats[1].markTime = {0, 2, 30, 61, 0, 0, 0, 0};
  s.boats[2].markTime = {0, 1, 35, 0, 0, 0, 0, 0};
  s.outcomeCode = 11;
  rig.backend.script = {" ", "q", "N"};  // ends the taunt; "q" is refused; N ends the game
  EXPECT_FALSE(EndMatch(rig.game));

  EXPECT_EQ(Cols(rig, 1, 20, 41), "TIME BREAKDOWN OF THE FINAL DECIDING RACE");
  EXPECT_EQ(Cols(rig, 3, 1, 10), "   MARKER ");
  EXPECT_EQ(Cols(rig, 3, 21, 12), "AUSTRALIA II");
  EXPECT_EQ(Cols(rig, 3, 43, 7), "LIBERTY");
  EXPECT_EQ(Cols(rig, 3, 65, 4), "LEAD");
  // Start: boat 2 led by one pass.
  EXPECT_EQ(Cols(rig, 5, 4, 5), "Start");
  EXPECT_EQ(Cols(rig, 5, 20, 15), "0  h 0  m 30 s ");
  EXPECT_EQ(Cols(rig, 5, 40, 15), "0  h 0  m 15 s ");
  EXPECT_EQ(Cols(rig, 5, 60, 15), "0  h 0  m 15 s ");
  EXPECT_EQ(rig.pc.Cell(5, 40).fg, 10);  // the leader's time stands out
  EXPECT_EQ(rig.pc.Cell(5, 20).fg, 7);
  EXPECT_EQ(Cols(rig, 6, 5, 3), " 1 ");
  EXPECT_EQ(Cols(rig, 6, 20, 15), "0  h 7  m 30 s ");
  // Mark 2: boat 2 never got there: missed, and no lead.
  EXPECT_EQ(Cols(rig, 7, 20, 15), "0  h 15 m 15 s ");
  EXPECT_EQ(Cols(rig, 7, 40, 9), "   missed");
  EXPECT_EQ(rig.pc.TextRow(7).substr(59), std::string(21, ' '));
  EXPECT_EQ(Cols(rig, 11, 4, 6), "Finish");
  EXPECT_EQ(Cols(rig, 11, 20, 9), "   missed");
  EXPECT_EQ(Cols(rig, 13, 23, 8), " WINNER ");
  EXPECT_EQ(Cols(rig, 14, 15, 26), " by BOAT COLLISION PROTEST");
  EXPECT_EQ(Cols(rig, 20, 1, 34), " DO YOU WANT TO RACE AGAIN   Y/N  ");
}

TEST(EndMatch, FinishedRaceHasNoReasonLine) {
  Rig rig;
  RaceState& s = rig.st();
  s.boats[1].boatName = "AUSTRALIA II";
  s.boats[2].boatName = "LIBERTY";
  s.boats[1].legStatus = 27;
  s.boats[2].legStatus = 7;
  s.boats[1].markTime = {0, 1, 10, 20, 30, 40, 50, 60};
  s.boats[2].markTime = {0, 1, 11, 21, 31, 41, 51, 60};
  EndRaceAfterFinish(rig.game);
  EXPECT_EQ(s.outcomeCode, 1);      // equal finishing counts go to boat 1
  rig.backend.script = {" ", "y"};  // a key ends the taunt, "y" asks for another race
  EXPECT_TRUE(EndMatch(rig.game));
  EXPECT_EQ(Cols(rig, 13, 23, 8), " WINNER ");
  EXPECT_EQ(rig.pc.TextRow(14), std::string(80, ' '));
  EXPECT_EQ(Cols(rig, 11, 60, 15), "0  h 0  m 0  s ");
}

TEST(EndMatch, TauntShownOnceMoreAfterAKey) {
  Rig rig;
  RaceState& s = rig.st();
  s.boats[1].boatName = "AUSTRALIA II";
  s.boats[2].boatName = "LIBERTY";
  s.outcomeCode = 32;
  rig.backend.script = {" "};  // then the script ends at the race-again question
  EXPECT_THROW(EndMatch(rig.game), ProgramExit);
  // One showing and one pause of 10000 counts, not a hundred (then the second the race-again
  // question shows before it takes a key).
  EXPECT_NEAR(rig.backend.now, 10000 * VirtualPC::kSecondsPerCount + kRaceAgainGuardSeconds, 1e-9);
  EXPECT_NE(Cols(rig, 14, 35, 28).find("the other VESSEL SINKING"), std::string::npos);
}

}  // namespace
}  // namespace kelvane
