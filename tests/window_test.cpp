// The window backend: the shape of the picture, the text cursor, keys from SDL events, pace and
// closing. Runs on SDL's dummy video driver, so no display is needed.
#include <gtest/gtest.h>

#ifdef KELVANE_HAVE_WINDOW

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "backends/controls/frame.h"
#include "backends/headless/headless_backend.h"
#include "backends/sdl/sdl_backend.h"
#include "backends/sdl/sdl_window.h"
#include "backends/sdl/window_layout.h"
#include "backends/sdl/window_settings.h"
#include "input/scripted_input.h"
#include "platform/keyboard.h"
#include "platform/virtual_pc.h"
#include "screen/showing.h"
#include "tests/temp_folder.h"

namespace kelvane {
namespace {

struct BoxCase {
  int w, h;
  ScreenBox box;
};
void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << c.w << "x" << c.h;
}

class ScreenBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ScreenBoxTest, LargestCentredFourByThree) {
  const ScreenBox b = FitScreenBox(GetParam().w, GetParam().h);
  EXPECT_EQ(b.x, GetParam().box.x);
  EXPECT_EQ(b.y, GetParam().box.y);
  EXPECT_EQ(b.w, GetParam().box.w);
  EXPECT_EQ(b.h, GetParam().box.h);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenBoxTest,
                         ::testing::Values(BoxCase{1280, 960, {0, 0, 1280, 960}},
                                           BoxCase{1920, 1080, {240, 0, 1440, 1080}},
                                           BoxCase{800, 1000, {0, 200, 800, 600}},
                                           BoxCase{641, 480, {0, 0, 640, 480}},
                                           BoxCase{0, 480, {0, 0, 0, 0}}));

TEST(TextCursorTest, UnderlinesTheTwoBottomRowsOfItsCellOnly) {
  HeadlessBackend backend;
  VirtualPC pc(backend);
  pc.SetGraphicsMode();
  pc.MoveCursor(2, 3, true);
  const std::vector<uint8_t> before = pc.RenderRGB();
  std::vector<uint8_t> rgb = before;
  DrawTextCursor(pc, rgb);
  for (int y = 0; y < VirtualPC::kHeight; ++y) {
    for (int x = 0; x < VirtualPC::kWidth; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * VirtualPC::kWidth + x) * 3;
      const bool underline = (y == 14 || y == 15) && x >= 16 && x < 24;
      EXPECT_EQ(rgb[at], underline ? 255 - before[at] : before[at]) << x << "," << y;
    }
  }
  pc.MoveCursor(2, 3, false);
  rgb = before;
  DrawTextCursor(pc, rgb);
  EXPECT_EQ(rgb, before);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An SDL window on the dummy video driver, for tests.
class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // Never the player's own settings, and each test its own.
  void SetUp() override {
    config_ = kelvane::testing::MakeTempFolder("kelvane_window").string();
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(config_); }
  // The sound of windows opened from now on goes to `file` (SDL's disk driver, 16-bit samples)
  // until TakeSound reads it back, removes it and silences the windows again.
  static void SoundToFile(const std::string& file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  static std::vector<int16_t> TakeSound(const std::string& file) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> samples;
    for (int16_t v; in.read(reinterpret_cast<char*>(&v), sizeof v);) samples.push_back(v);
    std::remove(file.c_str());
    return samples;
  }
  // What the window left in the settings file.
  WindowSettings Stored() const {
    const ParsedWindowSettings parsed =
        ParseWindowSettings(ReadAll(config_ + "/kelvane/window.conf"));
    EXPECT_TRUE(parsed.problems.empty());
    return parsed.settings;
  }
  std::string config_;
};

SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  return e;
}

TEST_F(WindowTest, TurnsEventsIntoTheOldMachinesKeys) {
  SdlBackend backend(1.0);
  VirtualPC pc(backend);
  const std::vector<std::pair<SDL_Event, std::string>> cases = {
      {Text("aZ"), "a|Z|"},
      {KeyDown(SDLK_a), ""},  // letters come as text only, never twice
      {KeyDown(SDLK_d, KMOD_LCTRL), "\x04|"},
      {KeyDown(SDLK_z, KMOD_RCTRL), "\x1a|"},
      {KeyDown(SDLK_d, KMOD_LCTRL | KMOD_RALT), ""},  // AltGr: a typed character
      {KeyDown(SDLK_ESCAPE), "\x1b|"},
      {KeyDown(SDLK_BACKSPACE), "\b|"},
      {KeyDown(SDLK_RETURN), "\r|"},
      {KeyDown(SDLK_KP_ENTER), "\r|"},
      {KeyDown(SDLK_TAB), "\t|"},
      {KeyDown(SDLK_F3), keys::Function(3) + "|"},
      {KeyDown(SDLK_F2), ""},  // the guide shown or hidden: no key of the game
      {KeyDown(SDLK_F7), ""},  // the pace, slower and faster: no keys of the game
      {KeyDown(SDLK_F8), ""},
      {KeyDown(SDLK_UP), keys::Up() + "|"},
      {KeyDown(SDLK_PAGEDOWN), keys::PageDown() + "|"},
      {KeyDown(SDLK_DELETE), keys::Delete() + "|"},
      {KeyDown(SDLK_F12), ""},  // sound off and on: no key of the game
      {KeyDown(SDLK_F11), ""},  // full screen: no key of the game
      {KeyDown(SDLK_RETURN, KMOD_LALT), ""},
      {KeyDown(SDLK_LSHIFT, KMOD_LSHIFT), ""},
  };
  for (const auto& [event, expected] : cases) {
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    backend.Poll();
    std::string got;
    while (!pc.Keys().Empty()) got += pc.Keys().Pop() + "|";
    EXPECT_EQ(got, expected) << "event " << event.type << " key " << event.key.keysym.sym;
  }
}

// A key held down repeats: a key-down that says so, then its text. At the race-again question
// the repeats never reach the game (N steers boat 2 and would end the program), a new press does.
TEST_F(WindowTest, RepeatsOfAKeyHeldDownNeverAnswerTheRaceAgainQuestion) {
  struct Case {
    Showing screen;
    bool repeat;
    std::string expected;
  };
  const Case cases[] = {
      {Showing::kRaceAgainQuestion, true, ""},
      {Showing::kRaceAgainQuestion, false, "n|\r|"},
      {Showing::kRace, true, "n|\r|"},
      {Showing::kRaceEnd, true, "n|\r|"},
  };
  for (const Case& c : cases) {
    SdlBackend backend(1.0);
    VirtualPC pc(backend);
    pc.Shown(ShowingInfo{c.screen, 2});
    SDL_Event down = KeyDown(SDLK_n);
    down.key.repeat = c.repeat ? 1 : 0;
    SDL_Event enter = KeyDown(SDLK_RETURN);
    enter.key.repeat = down.key.repeat;
    for (SDL_Event e : {down, Text("n"), enter}) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    backend.Poll();
    std::string got;
    while (!pc.Keys().Empty()) got += pc.Keys().Pop() + "|";
    EXPECT_EQ(got, c.expected) << static_cast<int>(c.screen) << (c.repeat ? " repeat" : "");
  }
}

TEST_F(WindowTest, ScriptKeysAreTypedAheadOfThePlayer) {
  SdlBackend backend(1.0);
  ScriptedInput input(backend, ParseKeyScript("N{Enter}"));
  VirtualPC pc(input);
  EXPECT_EQ(pc.WaitKeys(2), "N\r");
}

TEST_F(WindowTest, ClosingTheWindowUnwindsWithStatusZero) {
  SdlBackend backend(1.0);
  VirtualPC pc(backend);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  try {
    pc.WaitKeys(1);
    FAIL() << "a closed window must end the program";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.status, 0);
  }
}

TEST_F(WindowTest, SleepIsScaledBySpeed) {
  SdlBackend backend(4.0);
  VirtualPC pc(backend);
  const double before = backend.Now();
  const auto start = std::chrono::steady_clock::now();
  pc.Pause(0.4);
  const double real =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(real, 0.095);
  EXPECT_LT(real, 0.3);
  EXPECT_GE(backend.Now() - before, 0.4 - 1e-6);
}

TEST_F(WindowTest, TonesAreHeardAsSquareWavesAtTheirStartTimes) {
  const std::string file = config_ + "/kelvane_window_sound.raw";
  SoundToFile(file);
  {
    SdlBackend backend(1.0);
    VirtualPC pc(backend);
    pc.Pause(0.2);
    pc.Tone(441, 0.25 * 18.2);  // a quarter of a second, 0.2 s after the start
    pc.Pause(0.6);
  }
  const std::vector<int16_t> samples = TakeSound(file);
  ASSERT_GT(samples.size(), 44100u * 6 / 10);
  // Where the tone is, and how often it changes sign: 441 Hz is a sign change every 50
  // samples.
  std::size_t first = samples.size(), last = 0, changes = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    first = std::min(first, i);
    last = i;
    if (i > 0 && samples[i - 1] != 0 && (samples[i] > 0) != (samples[i - 1] > 0)) ++changes;
  }
  ASSERT_LT(first, last) << "nothing was heard";
  EXPECT_NEAR(static_cast<double>(last - first + 1) / 44100, 0.25, 0.01);
  EXPECT_NEAR(static_cast<double>(first) / 44100, 0.2, 0.06);
  EXPECT_NEAR(static_cast<double>(changes), 0.25 * 441 * 2, 3);
}

TEST_F(WindowTest, F12SilencesTheTonesThatFollow) {
  const std::string file = config_ + "/kelvane_window_mute.raw";
  SoundToFile(file);
  {
    SdlBackend backend(1.0);
    VirtualPC pc(backend);
    SDL_Event f12 = KeyDown(SDLK_F12);
    SDL_PushEvent(&f12);
    backend.Poll();
    pc.Tone(441, 0.2 * 18.2);
    pc.Pause(0.4);
  }
  const std::vector<int16_t> samples = TakeSound(file);
  const auto heard =
      std::count_if(samples.begin(), samples.end(), [](int16_t v) { return v != 0; });
  EXPECT_EQ(heard, 0);
}

// Pushes `events` from SDL's timer thread after `ms` milliseconds, while the game is held.
struct LaterEvents {
  std::vector<SDL_Event> events;
};

Uint32 PushLater(Uint32, void* param) {
  for (SDL_Event e : static_cast<LaterEvents*>(param)->events) SDL_PushEvent(&e);
  return 0;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Pause, the Pause key and the help each hold the game where it is (clock and keys) until
// the same key is pressed again; the keys typed meanwhile wait for the game to go on.
TEST_F(WindowTest, PauseAndHelpHoldTheGameClockUntilPressedAgain) {
  SdlBackend backend(1.0);
  VirtualPC pc(backend);
  for (SDL_Keycode key : {SDLK_F9, SDLK_PAUSE, SDLK_F1}) {
    SDL_Event press = KeyDown(key);
    LaterEvents later{{Text("x"), KeyDown(key)}};
    SDL_PushEvent(&press);
    const double before = backend.Now();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_NE(SDL_AddTimer(300, PushLater, &later), 0) << SDL_GetError();
    backend.Poll();  // held until the timer presses the key again
    EXPECT_GE(Seconds(start), 0.29) << key;
    // The game's clock moved only until the key was taken (generous for a loaded machine),
    // never through the 0.3 s it was held.
    EXPECT_LT(backend.Now() - before, 0.15) << key;
    EXPECT_EQ(pc.Keys().Pop(), "x") << key;
    EXPECT_TRUE(pc.Keys().Empty()) << key;
    EXPECT_FALSE(backend.Controls().Stopped()) << key;
  }
  // A sleep that is paused half way ends as late as the pause lasted.
  SDL_Event pause = KeyDown(SDLK_F9);
  LaterEvents resume{{KeyDown(SDLK_F9)}};
  const auto start = std::chrono::steady_clock::now();
  SDL_PushEvent(&pause);
  SDL_AddTimer(300, PushLater, &resume);
  pc.Pause(0.2);
  EXPECT_GE(Seconds(start), 0.45);  // 0.3 s held, and nearly all of the 0.2 s after it
}

// Keys typed while paused are kept, in the order typed, and reach the game's key buffer when it
// goes on; a key held down is kept once, and the window's own keys are never the game's.
TEST_F(WindowTest, KeysTypedWhilePausedWaitForTheGameInTheOrderTyped) {
  SdlBackend backend(1.0);
  VirtualPC pc(backend);
  SDL_Event held = KeyDown(SDLK_a);
  held.key.repeat = 1;
  LaterEvents later{{Text("J2"), KeyDown(SDLK_LEFT), Text("a"), held, Text("a"), KeyDown(SDLK_F8),
                     Text("<<"), KeyDown(SDLK_F9)}};
  SDL_Event pause = KeyDown(SDLK_F9);
  SDL_PushEvent(&pause);
  ASSERT_NE(SDL_AddTimer(200, PushLater, &later), 0) << SDL_GetError();
  backend.Poll();  // held until the timer presses F9 again
  std::string got;
  while (!pc.Keys().Empty()) got += pc.Keys().Pop() + "|";
  EXPECT_EQ(got, "J|2|" + keys::Left() + "|a|<|<|");
  EXPECT_EQ(backend.KeysWaiting(), 0u);
  EXPECT_EQ(backend.Controls().Speed(), 1.5);  // F8 stepped the pace meanwhile
}

// F7 and F8 step the pace from a quarter to four times; a pace chosen so is kept for the next
// game, one given for a run (--speed) is not, nor a replay's.
TEST_F(WindowTest, ThePaceKeysStepThePaceThatIsKeptForTheNextGame) {
  auto press = [](SdlBackend& backend, SDL_Keycode key, int times) {
    for (int i = 0; i < times; ++i) {
      SDL_Event e = KeyDown(key);
      SDL_PushEvent(&e);
    }
    backend.Poll();
  };
  {
    SdlBackend backend(0);  // the kept pace: none yet, the normal one
    VirtualPC pc(backend);
    EXPECT_EQ(backend.Controls().Speed(), 1.0);
    press(backend, SDLK_F7, 10);
    EXPECT_EQ(backend.Controls().Speed(), 0.25);
    press(backend, SDLK_F8, 10);
    EXPECT_EQ(backend.Controls().Speed(), 4.0);
    press(backend, SDLK_F7, 2);
    EXPECT_EQ(StatusItems(backend.Status()), std::vector<std::string>{"speed 2x"});
    press(backend, SDLK_F10, 1);  // fast forward on top of the chosen pace
    EXPECT_EQ(backend.Status().speed, 8.0);
    EXPECT_TRUE(pc.Keys().Empty());
  }
  EXPECT_EQ(Stored().speed, 2.0);
  {
    SdlBackend again(0);
    EXPECT_EQ(again.Controls().Speed(), 2.0);
  }
  {
    SdlBackend given(0.5);  // --speed 0.5, for this run
    EXPECT_EQ(given.Controls().Speed(), 0.5);
  }
  {
    SdlBackend replay(0, true);  // a replay at the normal pace, F8 doubling it as + does
    VirtualPC pc(replay);
    EXPECT_EQ(replay.Controls().Speed(), 1.0);
    press(replay, SDLK_F8, 1);
    EXPECT_EQ(replay.Controls().Speed(), 2.0);
    press(replay, SDLK_F8, 2);
    EXPECT_EQ(replay.Controls().Speed(), 8.0);
  }
  EXPECT_EQ(Stored().speed, 2.0);
}

// One misspelt line of the settings file costs only itself: the window says which, uses the
// others, and leaves the player's lines in the file when it writes it again.
TEST_F(WindowTest, AMisspeltSettingsLineCostsOnlyItself) {
  const std::string path = config_ + "/kelvane/window.conf";
  std::filesystem::create_directories(config_ + "/kelvane");
  std::ofstream(path) << "# mine\nfullscren=1\nmuted=1\n";
  ::testing::internal::CaptureStderr();
  {
    SdlBackend backend(1.0);
    EXPECT_TRUE(backend.Status().muted);
  }
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      "kelvane: window settings " + path + " line 2: no setting \"fullscren\"; passed over\n");
  const std::string kept = ReadAll(path);
  EXPECT_EQ(kept.rfind("# mine\nfullscren=1\nmuted=1\nwidth=", 0), 0u) << kept;
}

// A tone paused half way is heard whole: the first part, silence while paused, the rest.
TEST_F(WindowTest, APausedToneGoesOnWhereItStopped) {
  const std::string file = config_ + "/kelvane_window_pause.raw";
  SoundToFile(file);
  {
    SdlBackend backend(1.0);
    VirtualPC pc(backend);
    pc.Pause(0.1);
    pc.Tone(441, 0.3 * 18.2);
    pc.Pause(0.15);
    SDL_Event pause = KeyDown(SDLK_F9);
    LaterEvents resume{{KeyDown(SDLK_F9)}};
    SDL_PushEvent(&pause);
    SDL_AddTimer(400, PushLater, &resume);
    backend.Poll();
    pc.Pause(0.6);
  }
  const std::vector<int16_t> samples = TakeSound(file);
  std::size_t first = samples.size(), last = 0, heard = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    first = std::min(first, i);
    last = i;
    ++heard;
  }
  ASSERT_LT(first, last) << "nothing was heard";
  EXPECT_NEAR(static_cast<double>(heard) / 44100, 0.3, 0.02);
  EXPECT_NEAR(static_cast<double>(last - first + 1) / 44100, 0.3 + 0.4, 0.08);
}

// A long session in a window holds only the notes still to be heard; with a WAV file asked
// for, it keeps them all.
TEST_F(WindowTest, PlayedNotesAreLetGoUnlessAllAreKept) {
  const std::string file = config_ + "/kelvane_window_notes.raw";
  SoundToFile(file);
  for (bool keepAll : {false, true}) {
    SdlBackend backend(1.0);
    PlatformOptions options;
    options.keepAllSound = keepAll;
    VirtualPC pc(backend, options);
    std::size_t mostHeld = 0;
    for (int i = 0; i < 60; ++i) {
      pc.Tone(500 + 10 * i, 0.01 * 18.2);
      pc.Pause(0.02);
      mostHeld = std::max(mostHeld, pc.Sound().Notes().size());
    }
    EXPECT_EQ(pc.Sound().End(), 60u) << keepAll;
    if (keepAll) {
      EXPECT_EQ(pc.Sound().First(), 0u);
      EXPECT_EQ(pc.Sound().Notes().size(), 60u);
    } else {
      EXPECT_LE(mostHeld, 3u);
      EXPECT_GE(pc.Sound().First(), 57u);
    }
  }
  TakeSound(file);
}

TEST_F(WindowTest, FastForwardWhileF10IsHeld) {
  SdlBackend backend(1.0);
  VirtualPC pc(backend);
  SDL_Event hold = KeyDown(SDLK_F10);
  SDL_PushEvent(&hold);
  backend.Poll();
  EXPECT_EQ(backend.Status().speed, PlayControls::kFastForward);
  auto start = std::chrono::steady_clock::now();
  const double before = backend.Now();
  pc.Pause(0.8);
  EXPECT_LT(Seconds(start), 0.5);
  EXPECT_GE(backend.Now() - before, 0.8 - 1e-6);
  SDL_Event release = KeyDown(SDLK_F10);
  release.type = SDL_KEYUP;
  SDL_PushEvent(&release);
  backend.Poll();
  EXPECT_EQ(backend.Status().speed, 1.0);
  start = std::chrono::steady_clock::now();
  pc.Pause(0.2);
  EXPECT_GE(Seconds(start), 0.19);
}

// "press a key" while the game asks for keys between its short pauses, not once it has gone
// on to something else, nor in a race.
TEST_F(WindowTest, TheStripSaysWhenTheGameWaitsForAKey) {
  SdlBackend backend(4.0);
  VirtualPC pc(backend);
  EXPECT_FALSE(backend.Status().keyWanted);
  EXPECT_EQ(pc.ReadKey(), "");
  EXPECT_TRUE(backend.Status().keyWanted);
  pc.Pause(0.5);
  EXPECT_TRUE(backend.Status().keyWanted);
  pc.Pause(0.8);
  EXPECT_FALSE(backend.Status().keyWanted);
  EXPECT_EQ(pc.ReadKey(), "");
  pc.SetKeyPolling(true);
  EXPECT_EQ(pc.ReadKey(), "");
  EXPECT_FALSE(backend.Status().keyWanted);
  EXPECT_EQ(StatusItems(backend.Status()), std::vector<std::string>{"speed 4x"});
}

// Mute is remembered for the next game, in the settings file under XDG_CONFIG_HOME.
TEST_F(WindowTest, MuteIsRememberedBetweenGames) {
  {
    SdlBackend backend(1.0);
    VirtualPC pc(backend);
    EXPECT_FALSE(backend.Status().muted);
    SDL_Event f12 = KeyDown(SDLK_F12);
    SDL_PushEvent(&f12);
    backend.Poll();
    EXPECT_TRUE(backend.Status().muted);
  }
  const WindowSettings stored = Stored();
  EXPECT_TRUE(stored.muted);
  EXPECT_FALSE(stored.fullScreen);
  SdlBackend again(1.0);
  EXPECT_TRUE(again.Status().muted);
}

// The guide shows at the first start and in a replay; F2 hides it and shows it again (the
// game then works out no guide), the window giving up or taking the panel's width, and a
// player's own games remember it.
TEST_F(WindowTest, F2ShowsAndHidesTheGuideAndItIsRemembered) {
  int shownWidth = 0;
  {
    SdlBackend backend(1.0);
    VirtualPC pc(backend);
    EXPECT_TRUE(ShowsGuide(backend));
    SDL_Window* window = backend.Window();
    int h = 0;
    SDL_GetWindowSize(window, &shownWidth, &h);
    SDL_Event f2 = KeyDown(SDLK_F2);
    SDL_PushEvent(&f2);
    backend.Poll();
    EXPECT_FALSE(ShowsGuide(backend));
    EXPECT_TRUE(pc.Keys().Empty());
    int hiddenWidth = 0;
    SDL_GetWindowSize(window, &hiddenWidth, &h);
    EXPECT_EQ(hiddenWidth,
              shownWidth - GuidePanelWidth(h - kStripHeight * TextScaleFor(shownWidth)));
  }
  EXPECT_FALSE(Stored().guide);
  {
    SdlBackend again(1.0);
    EXPECT_FALSE(ShowsGuide(again));
  }
  {
    SdlBackend replay(1.0, true);
    VirtualPC pc(replay);
    EXPECT_TRUE(ShowsGuide(replay));
    SDL_Event f2 = KeyDown(SDLK_F2);
    SDL_PushEvent(&f2);
    replay.Poll();
    EXPECT_FALSE(ShowsGuide(replay));
    SDL_PushEvent(&f2);
    replay.Poll();
    EXPECT_TRUE(ShowsGuide(replay));
  }
  // A replay leaves the player's choice as it was.
  EXPECT_FALSE(Stored().guide);
}

// A remembered place is kept when the whole window fits on the display (the dummy driver's
// is 1024x768), else the window is centred on it.
TEST_F(WindowTest, OpensWhereItWasOnlyWhenWhollyOnTheDisplay) {
  struct Case {
    int x, y;
    int wantX, wantY;
  };
  for (const Case& c : {Case{100, 50, 100, 50}, Case{224, 168, 224, 168}, Case{1023, 767, 112, 84},
                        Case{-5, 10, 112, 84}, Case{300, 0, 112, 84}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    WindowSettings settings;
    settings.width = 800;
    settings.height = 600;
    settings.placed = true;
    settings.x = c.x;
    settings.y = c.y;
    WindowParts parts = OpenWindow(settings);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(parts.window, &x, &y);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
    CloseWindow(parts);
  }
}

TEST(NoDisplayTest, FailsWithAClearMessage) {
  const char* saved = std::getenv("DISPLAY");
  const std::string display = saved != nullptr ? saved : "";
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
  const kelvane::testing::TempFolder config("kelvane_no_display");
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);  // never the player's settings
  setenv("DISPLAY", ":31999", 1);
  try {
    SdlBackend backend(1.0);
    ADD_FAILURE() << "opened a window without a display";
  } catch (const PlatformError& error) {
    EXPECT_EQ(std::string(error.what()),
              "no display available; run with --headless for a run without a window");
  }
  if (saved != nullptr) {
    setenv("DISPLAY", display.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

}  // namespace
}  // namespace kelvane

#endif  // KELVANE_HAVE_WINDOW
