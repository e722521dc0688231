// Races that can go no further end the run as its pass limit does (status 3, no result): where
// the race clock, kept in single precision, counts no further, or where no key can come any more
// and both yachts lie still for good. Headless, what the game sounds is let go unless a WAV file
// keeps it.
#include "flow/race_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "flow/race_loop.h"
#include "input/key_script.h"
#include "input/scripted_input.h"
#include "model/leg_status.h"
#include "platform/platform_error.h"
#include "platform/virtual_pc.h"
#include "sailing/lying_still.h"
#include "screen/game.h"
#include "session/session.h"
#include "tests/temp_folder.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

// After the gun: yacht 1 is the player's, every sail down and at rest beside the start line;
// yacht 2, the computer's, is parked after its finish.
RaceState LyingStill() {
  RaceState st;
  st.playMode = 0;
  st.raceClock = 400;
  BoatState& player = st.boats[1];
  player.posX = 355;
  player.posY = 376;
  player.sailTension = 0.785398185f;
  player.rudderAngle = -0.392699093f;
  BoatState& computer = st.boats[2];
  computer.posX = 360;
  computer.posY = 2;
  computer.heading = 1.5707964f;
  computer.legStatus = kParkedStatus;
  computer.markTime = {0, 1, 80, 150, 210, 260, 300, 339};
  return st;
}

TEST(YachtsLyingStill, OnlyYachtsThatNothingButAKeyCanMove) {
  struct Case {
    const char* name;
    void (*change)(RaceState&);
    bool still;
  };
  const Case cases[] = {
      {"a player's yacht with its sails down beside a parked one", [](RaceState&) {}, true},
      {"two players, neither sailing",
       [](RaceState& st) {
         st.playMode = 2;
         st.boats[2] = st.boats[1];
         st.boats[2].posX = 345;
       },
       true},
      {"an early start at rest", [](RaceState& st) { st.boats[1].legStatus = -1; }, true},
      {"at the gun", [](RaceState& st) { st.raceClock = 0; }, false},
      {"in the count-down", [](RaceState& st) { st.raceClock = -5; }, false},
      {"the mainsail up", [](RaceState& st) { st.boats[1].sailPlan = 2; }, false},
      {"the least way on", [](RaceState& st) { st.boats[1].speed = 1e-30f; }, false},
      {"going astern", [](RaceState& st) { st.boats[1].speed = -0.5f; }, false},
      {"heeled", [](RaceState& st) { st.boats[1].heelAngle = 1e-6f; }, false},
      {"a helm command waiting", [](RaceState& st) { st.boats[1].helmQueue = "<"; }, false},
      {"a trim command waiting", [](RaceState& st) { st.boats[1].trimQueue = "M"; }, false},
      {"the computer's yacht still racing",
       [](RaceState& st) { st.boats[2].legStatus = LegStatusCode(3); }, false},
      {"the computer sailing both", [](RaceState& st) { st.playMode = 1; }, false},
      {"the player's yacht across the finish (the computer sails it in)",
       [](RaceState& st) { st.boats[1].legStatus = kFinishedStatus; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaceState st = LyingStill();
    c.change(st);
    const std::optional<StillYachts> still = YachtsLyingStill(st);
    EXPECT_EQ(still.has_value(), c.still);
    if (still) {
      EXPECT_EQ(still->yachts[1].posX, st.boats[1].posX);
      EXPECT_EQ(still->yachts[2].markTime, st.boats[2].markTime);
    }
  }
}

// Two pass beginnings of a race lying still, with `between` done in the pass between them.
TEST(RaceGoesNoFurther, WhereAPassWithNoKeyToComeChangedNothing) {
  struct Case {
    const char* name;
    bool noKeyToCome;
    std::optional<int> maxPasses;
    void (*between)(RaceState&);
    bool endsAtTheSecond;
    bool endsAtTheThird;  // after another pass that changes nothing
  };
  const Case cases[] = {
      {"nothing changed", true, std::nullopt, [](RaceState&) {}, true, true},
      {"a player may yet type", false, std::nullopt, [](RaceState&) {}, false, false},
      {"a pass limit: the run plays every pass to it", true, 3000, [](RaceState&) {}, false, false},
      {"the yacht drifted", true, std::nullopt, [](RaceState& st) { st.boats[1].posX += 0.001f; },
       false, true},
      {"the yacht turned", true, std::nullopt, [](RaceState& st) { st.boats[1].heading = 0.01f; },
       false, true},
      {"the helm moved", true, std::nullopt, [](RaceState& st) { st.boats[1].rudderAngle = 0; },
       false, true},
      {"a mark was reached", true, std::nullopt,
       [](RaceState& st) { st.boats[1].markTime[1] = 400; }, false, true},
      {"Ctrl-D changed the way of play", true, std::nullopt, [](RaceState& st) { st.playMode = 2; },
       false, true},
      {"the wind shifted: no sail feels it", true, std::nullopt,
       [](RaceState& st) {
         st.windDirection += 0.2f;
         st.windSpeed = 19;
         st.boats[1].boomAngle = 0.3f;
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Rig rig;
    Game& g = rig.game;
    g.st = LyingStill();
    g.maxPasses = c.maxPasses;
    g.noKeyToCome = [&c] { return c.noKeyToCome; };
    EXPECT_FALSE(RaceGoesNoFurther(g)) << "the first pass lying still";
    c.between(g.st);
    g.st.raceClock += 1;
    EXPECT_EQ(RaceGoesNoFurther(g), c.endsAtTheSecond);
    g.st.raceClock += 1;
    EXPECT_EQ(RaceGoesNoFurther(g), c.endsAtTheThird);
  }
  // A game whose program cannot say: as if a player were there.
  testing::Rig rig;
  rig.game.st = LyingStill();
  EXPECT_FALSE(RaceGoesNoFurther(rig.game));
  rig.game.st.raceClock += 1;
  EXPECT_FALSE(RaceGoesNoFurther(rig.game));
}

TEST(RaceGoesNoFurther, WhereTheRaceClockPlusOneIsTheRaceClock) {
  struct Case {
    float clock;
    bool ends;
  };
  // 2^24 is the first whole number a single cannot count on from.
  const Case cases[] = {{16777215.0f, false},
                        {16777216.0f, true},
                        {33554432.0f, true},
                        {-16777216.0f, false},
                        {1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    testing::Rig rig;
    rig.game.st.raceClock = c.clock;
    try {
      BeginRacePass(rig.game);
      EXPECT_FALSE(c.ends) << "the pass began";
    } catch (const ProgramExit& exit) {
      EXPECT_TRUE(c.ends);
      EXPECT_EQ(exit.status, 3);
      EXPECT_EQ(exit.reason, ExitReason::kClockLimit);
    }
  }
  EXPECT_NE(RaceLimitText(16777216).find("the race clock counts no further than race pass "
                                         "16777216"),
            std::string::npos);
  EXPECT_NE(RaceLimitText(340).find("nothing can change the race from race pass 340 on"),
            std::string::npos);
}

// What no key can reach any more, by who is there to type and what the script holds next.
TEST(NoRaceKeyToCome, NobodyTypesAndTheScriptHoldsNoneForTheRace) {
  // A player at a window: there to type.
  class Window : public testing::ScriptBackend {
   public:
    bool PlayerTypes() const override { return true; }
  };
  struct Case {
    const char* name;
    bool window;
    bool replay;
    const char* script;
    int passBegun;  // the race pass begun, whose keys are typed into the buffer
    bool buffered;  // a key waits in the buffer
    bool noKeyToCome;
  };
  const Case cases[] = {
      {"headless, the script used up", false, false, "", 3, false, true},
      {"headless, keys on request next", false, false, "{pass 2}a{wait}xn", 3, false, true},
      {"headless, race keys next", false, false, "{pass 5}a", 3, false, false},
      {"headless, a key waiting", false, false, "", 3, true, false},
      {"headless, a key of this pass", false, false, "{pass 3}a", 3, false, false},
      {"a window's player", true, false, "", 3, false, false},
      {"a window's replay types only its recording", true, true, "N{pass 2}a{wait}xn", 3, false,
       true},
      {"a replay whose end is on its way", false, true, "N{poll 3 1}a{end signal 143 9}", 3, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessBackend headless;
    Window window;
    Backend& behind = c.window ? static_cast<Backend&>(window) : headless;
    ScriptedInput input(behind, ParseKeyScript(c.script), c.replay);
    VirtualPC pc(input);
    pc.SetKeyPolling(true);
    if (c.replay) pc.WaitKeys(1);  // the answer that begins the game
    input.RacePassBegun(c.passBegun);
    if (c.replay) pc.ReadKey();  // the look held for this pass
    if (c.buffered) pc.Keys().Push("J");
    EXPECT_EQ(input.NoRaceKeyToCome(), c.noKeyToCome);
  }
}

// The trace of a turn without what changes by itself while a yacht lies still: the clock, and
// the wind and the boom that swings with it.
std::string YachtOfTurn(const std::string& line) {
  static const std::regex kDrifting(
      "\"(raceClock|boomAngle|windDirection|windSpeed)\":[-0-9.e]+,?");
  return std::regex_replace(line, kDrifting, "");
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Played {
  SessionEnd end;
  std::string trace;
  std::string recording;
};

// A headless game with `answers`, no keys, and a bound on its waits that a game going on for
// ever reaches (ending it as a signal would).
Played PlayHeadless(GameAnswers answers, std::optional<int> maxPasses) {
  class Bounded : public HeadlessBackend {
   public:
    void Sleep(double seconds) override {
      if (++waits_ > 2000000) throw ProgramExit{143, ExitReason::kSignal};
      HeadlessBackend::Sleep(seconds);
    }

   private:
    long waits_ = 0;
  } backend;
  SessionOptions options;
  options.platform.dataDir = KELVANE_DATA_DIR;
  options.answers = std::move(answers);
  options.maxPasses = maxPasses;
  options.record = true;
  options.recordingVersion = "";
  std::ostringstream trace;
  options.trace = &trace;
  Session session(backend, std::move(options));
  Played played;
  played.end = session.Run();
  played.trace = trace.str();
  played.recording = session.Recorder().Script();
  return played;
}

// A race left lying still ends where it comes to lie still for good: the same race run on to a
// pass limit changes nothing of either yacht after that pass.
TEST(RaceLyingStill, EndsWhereNothingChangesAnyMore) {
  struct Case {
    const char* name;
    GameAnswers answers;
  };
  const Case cases[] = {
      {"one player who never sails", {std::string("1"), 1, 9, 0, true}},
      {"two players who never sail", {std::string("1"), 3, 9, 0, true}},
      {"one player on a short course", {std::string("3"), 1, 0, 5, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Played stopped = PlayHeadless(c.answers, std::nullopt);
    EXPECT_EQ(stopped.end.status, 3);
    ASSERT_EQ(stopped.end.reason, ExitReason::kClockLimit);
    const std::smatch found = [&] {
      std::smatch m;
      std::regex_search(stopped.recording, m,
                        std::regex("\\{pass (\\d+)\\}\\{end clock-limit 3\\}\n$"));
      return m;
    }();
    ASSERT_FALSE(found.empty()) << stopped.recording;
    const int stoppedAt = std::stoi(found[1]);

    const Played onward = PlayHeadless(c.answers, stoppedAt + 400);
    EXPECT_EQ(onward.end.reason, ExitReason::kMaxPasses);
    ASSERT_EQ(onward.trace.compare(0, stopped.trace.size(), stopped.trace), 0)
        << "the race went another way before it stopped";
    // Each yacht's last turn before the stop, and every turn after it.
    std::string last[3];
    for (const std::string& line : Lines(stopped.trace)) {
      if (line.find("\"boat\":1") != std::string::npos) last[1] = YachtOfTurn(line);
      if (line.find("\"boat\":2") != std::string::npos) last[2] = YachtOfTurn(line);
    }
    int turnsAfter = 0;
    for (const std::string& line : Lines(onward.trace.substr(stopped.trace.size()))) {
      ASSERT_EQ(line.find("\"event\""), std::string::npos) << line;
      const int b = line.find("\"boat\":1") != std::string::npos ? 1 : 2;
      EXPECT_EQ(YachtOfTurn(line), last[b]);
      ++turnsAfter;
    }
    EXPECT_GT(turnsAfter, 300);
  }
}

// Headless, nothing plays the notes the game sounds: they are let go as the game waits, unless
// a WAV file is to hold them all.
TEST(HeadlessSound, NotesAreLetGoUnlessAWavFileKeepsThem) {
  for (const bool wav : {false, true}) {
    SCOPED_TRACE(wav);
    HeadlessBackend backend;
    PlatformOptions options;
    options.keepAllSound = wav;
    VirtualPC pc(backend, options);
    std::size_t mostHeld = 0;
    for (int i = 0; i < 5000; ++i) {
      pc.Tone(500 + i % 100, 1);
      pc.PlayMusic("MBT255L64CDEFGAB");
      pc.Pause(0.2);
      mostHeld = std::max(mostHeld, pc.Sound().Notes().size());
    }
    EXPECT_EQ(pc.Sound().End(), 5000u * 15);
    if (wav) {
      EXPECT_EQ(pc.Sound().Notes().size(), 5000u * 15);
    } else {
      EXPECT_LE(mostHeld, 15u);
    }
  }
}

// Kept for a WAV file, the notes are let go once the sound is longer than a WAV file holds: no
// file can be written of it any more, and it says so.
TEST(HeadlessSound, AWavFilesNotesGoOnceNoFileCanHoldThem) {
  SoundQueue queue;
  const double longest = SoundQueue::LongestWavSeconds(44100);
  for (int i = 0; i < 1000; ++i) queue.Add(longest - 600 + i, 440, 0.5);
  EXPECT_FALSE(queue.FitsInWav());
  EXPECT_LE(queue.Notes().size(), 1u);
  EXPECT_EQ(queue.End(), 1000u);
  EXPECT_DOUBLE_EQ(queue.EndTime(), longest + 399.5);
  const testing::TempFolder folder("kelvane_race_limit_wav");
  EXPECT_FALSE(queue.WriteWav(folder.File("long.wav")));
}

}  // namespace
}  // namespace kelvane
