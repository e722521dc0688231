// A replay in the window: the recording types every key of the game, the keyboard drives the
// replay, and a used-up recording leaves the window until a key or a close. Runs on SDL's
// dummy video driver, so no display is needed.
#include <gtest/gtest.h>

#ifdef KELVANE_HAVE_WINDOW

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/controls/replay_controls.h"
#include "backends/headless/headless_backend.h"
#include "backends/sdl/sdl_backend.h"
#include "backends/sdl/sdl_keys.h"
#include "backends/sdl/status_strip.h"
#include "backends/sdl/status_text.h"
#include "backends/sdl/window_layout.h"
#include "input/key_script.h"
#include "input/scripted_input.h"
#include "platform/virtual_pc.h"
#include "screen/showing.h"

namespace kelvane {
namespace {

SDL_Keysym Sym(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.sym = sym;
  key.mod = mod;
  return key;
}

TEST(ReplayKeysTest, EachKeyDoesItsPartOfTheReplay) {
  const std::vector<std::pair<SDL_Keysym, ReplayAction>> cases = {
      {Sym(SDLK_SPACE), ReplayAction::kTogglePause},
      {Sym(SDLK_F9), ReplayAction::kTogglePause},
      {Sym(SDLK_PAUSE), ReplayAction::kTogglePause},
      {Sym(SDLK_RIGHT), ReplayAction::kStep},
      {Sym(SDLK_PLUS), ReplayAction::kFaster},
      {Sym(SDLK_KP_PLUS), ReplayAction::kFaster},
      {Sym(SDLK_EQUALS, KMOD_LSHIFT), ReplayAction::kFaster},
      {Sym(SDLK_EQUALS), ReplayAction::kNone},
      {Sym(SDLK_MINUS), ReplayAction::kSlower},
      {Sym(SDLK_KP_MINUS), ReplayAction::kSlower},
      {Sym(SDLK_F8), ReplayAction::kFaster},  // the pace keys of a player's game
      {Sym(SDLK_F7), ReplayAction::kSlower},
      {Sym(SDLK_ESCAPE), ReplayAction::kQuit},
      {Sym(SDLK_LEFT), ReplayAction::kNone},
      {Sym(SDLK_m), ReplayAction::kNone},
  };
  for (const auto& [key, action] : cases) {
    EXPECT_EQ(ReplayActionOfKey(key), action) << SDL_GetKeyName(key.sym);
  }
}

TEST(ReplayKeysTest, FasterAndSlowerDoubleAndHalveWithinTheBoundsOfSpeed) {
  ReplayControls controls(3);
  controls.Faster();
  EXPECT_DOUBLE_EQ(controls.Speed(), 6);
  controls.Slower();
  controls.Slower();
  EXPECT_DOUBLE_EQ(controls.Speed(), 1.5);
  for (int i = 0; i < 30; ++i) controls.Faster();
  EXPECT_DOUBLE_EQ(controls.Speed(), ReplayControls::kFastest);
  for (int i = 0; i < 30; ++i) controls.Slower();
  EXPECT_DOUBLE_EQ(controls.Speed(), ReplayControls::kSlowest);
}

TEST(ReplayKeysTest, AStepEndsOnceAtTheNextPass) {
  ReplayControls controls;
  EXPECT_FALSE(controls.StepEnds());
  controls.StartStep();
  EXPECT_TRUE(controls.StepEnds());
  EXPECT_FALSE(controls.StepEnds());
}

TEST(ReplayKeysTest, TheStripSaysWhenTheReplayHasEnded) {
  ReplayControls controls;
  EXPECT_EQ(controls.StatusItems(false).front(), "replay");
  // Paused, the step is the key that matters.
  const std::vector<std::string> paused = controls.StatusItems(true);
  EXPECT_NE(std::find(paused.begin(), paused.end(), "Right step"), paused.end());
  controls.End();
  EXPECT_EQ(controls.StatusItems(false).front(), "replay ended");
  EXPECT_EQ(controls.StatusItems(true).front(), "replay ended");
}

TEST(ReplayKeysTest, TheStripOfAReplayFitsBesideTheHelpHint) {
  // The most the strip says at once, in a window of the default width (text at scale 2).
  ReplayControls controls;
  for (const bool paused : {false, true}) {
    std::vector<std::string> items = controls.StatusItems(paused);
    WindowStatus status;
    status.muted = true;
    status.paused = paused;
    status.speed = 0.125;
    for (const std::string& item : StatusItems(status)) items.push_back(item);
    std::string line;
    for (const std::string& item : items) line += (line.empty() ? "" : "   ") + item;
    const int scale = TextScaleFor(1280);
    EXPECT_LE(TextWidth(line, scale) + TextWidth(kHelpHint, scale) + 12 * scale, 1280) << line;
  }
}

class ReplayWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override {
    std::string dir = ::testing::TempDir() + "kelvane_replay_window_XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    config_ = dir;
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  void TearDown() override { std::remove(config_.c_str()); }
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym = Sym(sym, mod);
    return e;
  }
  static SDL_Event Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    return e;
  }
  // Ends the program the way its main does: its ProgramExit, status -1 without one.
  template <typename F>
  static ProgramExit ExitOf(F run) {
    try {
      run();
    } catch (const ProgramExit& end) {
      return end;
    }
    return ProgramExit{-1};
  }
  std::string config_;
};

TEST_F(ReplayWindowTest, ThePlayersKeysNeverReachTheGame) {
  SdlBackend backend(1.0, true, "");
  ScriptedInput input(backend, ParseKeyScript("y"));
  VirtualPC pc(input);
  for (const SDL_Event& e : {Text("a<1"), KeyDown(SDLK_d, KMOD_LCTRL), KeyDown(SDLK_RETURN),
                             KeyDown(SDLK_BACKSPACE), KeyDown(SDLK_UP)}) {
    Push(e);
  }
  backend.Poll();
  EXPECT_TRUE(pc.Keys().Empty());
  EXPECT_EQ(pc.WaitKeys(1), "y");  // the recording's key
}

TEST_F(ReplayWindowTest, PlusAndMinusChangeThePaceAndTheStripShowsIt) {
  SdlBackend backend(1.0, true, "");
  ScriptedInput input(backend);
  VirtualPC pc(input);
  Push(KeyDown(SDLK_PLUS));
  Push(KeyDown(SDLK_EQUALS, KMOD_RSHIFT));
  backend.Poll();
  EXPECT_DOUBLE_EQ(backend.Status().speed, 4);
  Push(KeyDown(SDLK_MINUS));
  backend.Poll();
  EXPECT_DOUBLE_EQ(backend.Status().speed, 2);
  // F10 held runs faster still, on top of the chosen pace.
  Push(KeyDown(SDLK_F10));
  backend.Poll();
  EXPECT_DOUBLE_EQ(backend.Status().speed, 2 * PlayControls::kFastForward);
}

TEST_F(ReplayWindowTest, SpaceHoldsTheGameUntilItIsPressedAgain) {
  SdlBackend backend(1.0, true, "");
  ScriptedInput input(backend);
  VirtualPC pc(input);
  Push(KeyDown(SDLK_SPACE));
  // The second Space comes from another thread after a while; till then Poll holds.
  SDL_TimerID timer = SDL_AddTimer(
      150,
      [](Uint32, void*) -> Uint32 {
        SDL_Event e = KeyDown(SDLK_SPACE);
        SDL_PushEvent(&e);
        return 0;
      },
      nullptr);
  ASSERT_NE(timer, 0) << SDL_GetError();
  const Uint64 start = SDL_GetTicks64();
  backend.Poll();
  EXPECT_GE(SDL_GetTicks64() - start, 100u);
  EXPECT_FALSE(backend.Controls().PausedByPlayer());
}

TEST_F(ReplayWindowTest, EscapeQuitsBeforeTheEnd) {
  SdlBackend backend(1.0, true, "");
  ScriptedInput input(backend, ParseKeyScript("yn{end answered-no 0 0}"), true);
  VirtualPC pc(input);
  Push(KeyDown(SDLK_ESCAPE));
  const ProgramExit end = ExitOf([&] { input.Poll(); });
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.reason, ExitReason::kWindowClosed);
  EXPECT_FALSE(input.EndedByRecording());
}

TEST_F(ReplayWindowTest, AtItsEndTheReplayWaitsForAnyKeyThenEndsAsTheRecordedGameDid) {
  for (const SDL_Event& end : {KeyDown(SDLK_x), KeyDown(SDLK_ESCAPE), KeyDown(SDLK_SPACE)}) {
    SdlBackend backend(1.0, true, "");
    // The recorded game ended at the pass limit, in the first wait after its last key.
    ScriptedInput input(backend, ParseKeyScript("N{end max-passes 3 0}"), true);
    VirtualPC pc(input);
    EXPECT_EQ(pc.WaitKeys(1), "N");
    Push(end);
    const ProgramExit exit = ExitOf([&] { pc.WaitKeys(1); });
    EXPECT_EQ(exit.status, 3);
    EXPECT_EQ(exit.reason, ExitReason::kMaxPasses);
    EXPECT_TRUE(input.EndedByRecording());
  }
}

TEST_F(ReplayWindowTest, ClosingTheWindowOfAnEndedReplayIsItsNormalEnd) {
  for (const char* recording : {"N{end window-closed 0 0}", "N"}) {
    SdlBackend backend(1.0, true, "");
    ScriptedInput input(backend, ParseKeyScript(recording), true);
    VirtualPC pc(input);
    EXPECT_EQ(pc.WaitKeys(1), "N");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // A look that does not wait for a key ends the recording too, as a headless replay does;
    // a recording that does not say how its game ended was cut short.
    const ProgramExit end = ExitOf([&] { pc.ReadKey(); });
    const bool cut = std::string(recording) == "N";
    EXPECT_EQ(end.status, cut ? 1 : 0) << recording;
    EXPECT_EQ(end.reason, cut ? ExitReason::kCutShort : ExitReason::kWindowClosed) << recording;
    EXPECT_TRUE(input.EndedByRecording()) << recording;
  }
}

// A recorded game that ended by answering the race-again question: the window's replay holds on
// the time breakdown, saying it has ended, and types the answer only once a key or a close lets
// it go; an answer the recording goes on from, or one not given at that question, is typed at
// once, and headless never holds.
TEST_F(ReplayWindowTest, HoldsOnTheBreakdownBeforeTheAnswerThatEndedTheRecordedGame) {
  struct Case {
    const char* recording;
    bool atQuestion;
    bool window;
    bool holds;
  };
  const Case cases[] = {
      {"xn{end answered-no 0 0}", true, true, true},
      {"xN{end answered-no 0 0}", true, false, false},  // headless
      {"xn{end answered-no 0 0}", false, true, false},  // not the race-again question
      {"xy{wait}N{end answered-no 0 0}", true, true, false},
      {"xn{end window-closed 0 0}", true, true, false},  // the window's own end holds there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recording + std::string(c.window ? " window" : " headless") +
                 (c.atQuestion ? " at the question" : ""));
    SdlBackend window(1.0, true, "");
    HeadlessBackend headless;
    Backend& behind = c.window ? static_cast<Backend&>(window) : headless;
    ScriptedInput input(behind, ParseKeyScript(c.recording), true);
    VirtualPC pc(input);
    EXPECT_EQ(pc.WaitKeys(1), "x");
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    pc.Shown(ShowingInfo{c.atQuestion ? Showing::kRaceAgainQuestion : Showing::kRaceEnd, 2});
    Push(KeyDown(SDLK_z));  // lets a hold go
    const std::string answer = c.recording + 1;
    EXPECT_EQ(pc.WaitKeys(1), answer.substr(0, 1));
    EXPECT_EQ(window.ReplayHasEnded(), c.holds);
  }
}

TEST_F(ReplayWindowTest, TheGameReadsTheRecordedTimeOfDay) {
  // A seed taken from the clock must be the recorded one, not the host's: the window reads the
  // times of day of the recording where a headless replay reads them.
  const char* script = "{clock 23:59:58}N{wait}{clock 08:00:00}x{clock 09:30:00}y";
  SdlBackend window(1.0, true, "");
  ScriptedInput windowInput(window, ParseKeyScript(script));
  VirtualPC windowPc(windowInput);
  HeadlessBackend headlessBackend;
  ScriptedInput headless(headlessBackend, ParseKeyScript(script));
  VirtualPC headlessPc(headless);
  std::vector<long> got[2];
  int side = 0;
  for (VirtualPC* pc : {&windowPc, &headlessPc}) {
    Backend& backend = side == 0 ? windowInput : headless;
    got[side].push_back(backend.SecondsOfDay());
    for (int k = 0; k < 3; ++k) {
      pc->WaitKeys(1);
      got[side].push_back(backend.SecondsOfDay());
    }
    ++side;
  }
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(got[0].front(), 23 * 3600 + 59 * 60 + 58);
}

}  // namespace
}  // namespace kelvane

#endif  // KELVANE_HAVE_WINDOW
