// What the window and the page do alike, without either: the keys typed while the game stands
// still are kept and reach it at its next look at the keyboard (so that a recording replays
// them there), and the chosen pace, stepped from a quarter to four times, changes only how long
// the game's waits last in real time, never what the game does pass by pass.
#include "backends/controls/front_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "backends/controls/kept_keys.h"
#include "backends/controls/pace_steps.h"
#include "backends/headless/headless_backend.h"
#include "input/key_script.h"
#include "platform/key_observer.h"
#include "platform/keyboard.h"
#include "platform/virtual_pc.h"
#include "screen/showing.h"
#include "session/session.h"

namespace kelvane {
namespace {

// A player at a window, on a real clock of its own that runs only while the front end waits:
// answers the game's questions when asked, and does what a player does (types keys, pauses,
// goes on, steps the pace, holds fast forward) at a chosen taking of events or at a chosen look
// at the keyboard of a race pass.
class PlayerFrontEnd : public FrontEnd {
 public:
  using Act = std::function<void(PlayerFrontEnd&)>;

  explicit PlayerFrontEnd(double speed = 1.0) : FrontEnd(speed, false) {}

  // A time of day of its own, on the game's time (as a window's would be at the normal pace),
  // which picks a race that ends.
  long SecondsOfDay() override { return 23 * 3600 + 59 * 60 + 50 + static_cast<long>(Now() * 7); }
  void Shown(const ShowingInfo& info) override {
    if (info.screen == Showing::kRace && info.passBegun) {
      pass_ = info.raceClock;
      passStart_ = pc_->PolledLooks();
    }
    if (info.passBegun) RacePassBegun();
  }
  void Poll() override {
    const auto due = atLook.find({pass_, static_cast<int>(pc_->PolledLooks() - passStart_)});
    if (due != atLook.end()) {
      const Act act = due->second;
      atLook.erase(due);
      act(*this);
    }
    TakeEvents();
    Service();
    HoldThenHandOverKeys();
  }

  void Type(const std::string& keys) {
    for (char c : keys) KeyTyped(std::string(1, c));
  }
  void TogglePause() {
    controls_.TogglePause();
    ControlsChanged();
  }
  // Goes on again at the `takings`-th taking of events from now.
  void GoOnAfter(int takings) {
    atTaking[takings_ + takings] = [](PlayerFrontEnd& p) { p.TogglePause(); };
  }
  void StepPace(bool faster) { FrontEnd::StepPace(faster); }
  void FastForward(bool on) {
    controls_.SetFastForward(on);
    ControlsChanged();
  }
  const PlayControls& Controls() const { return controls_; }
  VirtualPC& Pc() { return *pc_; }
  int Takings() const { return takings_; }

  std::string answers;                        // typed one at a time when the game asks
  std::map<int, Act> atTaking;                // by the count of takings of events, from 1
  std::map<std::pair<int, int>, Act> atLook;  // by (race clock, look in that pass)
  double real = 0;                            // seconds
  std::size_t mostKeysWaiting = 0;

 private:
  double RealNow() const override { return real; }
  void TakeEvents() override {
    const auto due = atTaking.find(++takings_);
    if (due != atTaking.end()) {
      const Act act = due->second;
      atTaking.erase(due);
      act(*this);
    }
    if (asking_ && pc_->Keys().Empty() && !answers.empty()) {
      Type(answers.substr(0, 1));
      answers.erase(0, 1);
    }
    mostKeysWaiting = std::max(mostKeysWaiting, KeysWaiting());
  }
  void Service() override {}
  // A real clock always moves on (by the least it can when a wait is shorter than that). A
  // player who has waited for days, for a key that never came, gives up.
  void Wait(double seconds) override {
    real = std::max(real + seconds, std::nextafter(real, 2 * real + 1));
    if (real > kGivesUpAfter) throw std::runtime_error("the game waits for ever");
  }
  static constexpr double kGivesUpAfter = 1e6;
  void ControlsChanged() override {
    if (controls_.Stopped() != clock_.Stopped()) clock_.SetStopped(controls_.Stopped(), real);
    if (controls_.Rate() != clock_.Rate()) clock_.SetRate(controls_.Rate(), real);
  }
  void KeyAsked(bool blocking) override {
    (void)blocking;
    asking_ = true;
  }
  void KeyAskEnded(bool blocking) override {
    (void)blocking;
    asking_ = false;
  }

  int takings_ = 0;
  bool asking_ = false;
  int pass_ = 0;
  long passStart_ = 0;
};

// The keys the game took, where it took them.
class ReadLog : public KeyObserver {
 public:
  void ClockRead(long t) override { log += "clock " + std::to_string(t) + ";"; }
  void KeyRead(const std::string& key) override { log += key + ";"; }
  void NoKeyFound() override { log += "-;"; }
  void PolledKeyRead(const std::string& key, int pass, long look) override {
    log += key + "@" + std::to_string(pass) + "/" + std::to_string(look) + ";";
  }
  std::string log;
};

struct Played {
  std::string trace;
  std::string reads;
  std::string recording;
  int status = -1;
  double realSeconds = 0;
};

Played Play(Backend& backend, std::vector<KeySegment> script = {}) {
  SessionOptions options;
  options.platform.dataDir = KELVANE_DATA_DIR;
  options.script = std::move(script);
  options.maxPasses = 400;  // a bound: every game here ends well before
  options.record = true;
  options.recordingVersion = "";
  ReadLog reads;
  options.keysTaken = &reads;
  std::ostringstream trace;
  options.trace = &trace;
  Session session(backend, std::move(options));
  Played played;
  played.status = session.Run().status;  // 0: the player declined another race
  played.trace = trace.str();
  played.reads = reads.log;
  played.recording = session.Recorder().Script();
  return played;
}

// One player, the seed from the clock, length 0 and difficulty 5, and back to the shell after
// the race; the race keys come where each case puts them (those of each case sail the yacht to
// the end of the match).
constexpr char kAnswers[] = "Nn105xn";

void PlaysOnTo(PlayerFrontEnd& player, const Played& played) {
  EXPECT_EQ(played.status, 0);
  EXPECT_NE(played.trace.find("matchEnd"), std::string::npos) << played.recording;
  EXPECT_TRUE(player.answers.empty());
  EXPECT_TRUE(player.atLook.empty()) << "a look the race never came to";
}

// A player who pauses at a look in a race and types there is read exactly as one who typed the
// same keys at that look without a pause: the same keys at the same looks, the same race, the
// same recording; and that recording replays headless to the same race.
TEST(KeptKeysTest, KeysTypedWhilePausedAreReadAtTheLookWhereTheGameGoesOn) {
  PlayerFrontEnd typist;
  typist.answers = kAnswers;
  typist.atLook[{-15, 1}] = [](PlayerFrontEnd& p) { p.Type("TT<"); };
  typist.atLook[{-3, 6}] = [](PlayerFrontEnd& p) {
    p.Type(
        "\x1b"
        "3");
  };
  typist.atLook[{2, 2}] = [](PlayerFrontEnd& p) { p.Type("<<>"); };
  typist.atLook[{9, 5}] = [](PlayerFrontEnd& p) { p.Type("M"); };
  const Played typed = Play(typist);
  PlaysOnTo(typist, typed);

  PlayerFrontEnd pauser;
  pauser.answers = kAnswers;
  pauser.atLook[{-15, 1}] = [](PlayerFrontEnd& p) {
    p.TogglePause();
    p.Type("TT<");
    p.GoOnAfter(3);
  };
  pauser.atLook[{-10, 2}] = [](PlayerFrontEnd& p) {  // a pause with nothing typed
    p.TogglePause();
    p.GoOnAfter(2);
  };
  pauser.atLook[{-3, 6}] = [](PlayerFrontEnd& p) {
    p.Type(
        "\x1b"
        "3");
  };
  pauser.atLook[{2, 2}] = [](PlayerFrontEnd& p) {
    p.TogglePause();
    p.Type("<");
    p.GoOnAfter(5);
    p.atTaking[p.Takings() + 2] = [](PlayerFrontEnd& q) { q.Type("<>"); };
  };
  pauser.atLook[{9, 5}] = [](PlayerFrontEnd& p) { p.Type("M"); };
  const Played paused = Play(pauser);
  PlaysOnTo(pauser, paused);
  EXPECT_EQ(pauser.mostKeysWaiting, 3u);
  EXPECT_EQ(pauser.KeysWaiting(), 0u);

  EXPECT_EQ(paused.reads, typed.reads);
  EXPECT_EQ(paused.trace, typed.trace);
  EXPECT_EQ(paused.recording, typed.recording);
  // The paused keys are in the recording, stamped at the look where the game went on.
  EXPECT_NE(paused.recording.find("{poll -15 1}TT<"), std::string::npos) << paused.recording;
  EXPECT_NE(paused.recording.find("{poll 2 2}<<>"), std::string::npos) << paused.recording;

  HeadlessBackend headless;
  const Played again = Play(headless, ParseKeyScript(paused.recording));
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.reads, paused.reads);
  EXPECT_EQ(again.trace, paused.trace);
}

// Kept keys reach the key buffer only at the game's next look, not when it goes on: a flush
// of the keys typed ahead between the two never throws them away. Keys typed once it has gone
// on, before that look, come after them.
TEST(KeptKeysTest, AFlushBeforeTheNextLookKeepsThem) {
  PlayerFrontEnd player;
  VirtualPC pc(player);
  player.atTaking[1] = [](PlayerFrontEnd& p) {
    p.TogglePause();
    p.Type("J2");
  };
  player.atTaking[4] = [](PlayerFrontEnd& p) {
    EXPECT_TRUE(p.Pc().Keys().Empty());
    EXPECT_EQ(p.KeysWaiting(), 2u);
    p.TogglePause();
    p.Type("<");
  };
  pc.Pause(0.5);
  EXPECT_TRUE(pc.Keys().Empty());
  EXPECT_EQ(player.KeysWaiting(), 3u);
  pc.FlushKeyboardBuffer();
  std::string read;
  for (int i = 0; i < 4; ++i) read += pc.ReadKey() + "|";
  EXPECT_EQ(read, "J|2|<||");
  // The paused half second took no game time: the sleep lasted its half second after it.
  EXPECT_NEAR(player.Now(), 0.5, 1e-9);
  EXPECT_NEAR(player.real, 3.5, 1e-9);
}

// Paused at a question, the keys typed meanwhile answer it once the game goes on.
TEST(KeptKeysTest, KeysTypedWhilePausedAtAQuestionAnswerIt) {
  PlayerFrontEnd player;
  VirtualPC pc(player);
  player.atTaking[1] = [](PlayerFrontEnd& p) {
    p.TogglePause();
    p.Type("Y7");
  };
  player.atTaking[3] = [](PlayerFrontEnd& p) {
    EXPECT_TRUE(p.Pc().Keys().Empty());
    p.TogglePause();
  };
  EXPECT_EQ(pc.WaitKeys(2), "Y7");
}

// As many keys are kept as a yacht's command queue holds; the rest are lost.
TEST(KeptKeysTest, AsManyAsAQueueHolds) {
  PlayerFrontEnd player;
  VirtualPC pc(player);
  pc.Keys().Push("M");  // typed before the pause, still in the buffer
  player.atTaking[1] = [](PlayerFrontEnd& p) {
    p.TogglePause();
    for (int i = 0; i < 300; ++i) p.Type(std::string(1, static_cast<char>('a' + i % 26)));
    EXPECT_EQ(p.KeysWaiting(), KeptKeys::kMost);
  };
  player.atTaking[2] = [](PlayerFrontEnd& p) { p.TogglePause(); };
  pc.Pause(0.1);
  EXPECT_EQ(KeptKeys::kMost, 255u);
  std::string read;
  for (std::size_t i = 0; i < 4; ++i) read += pc.ReadKey();
  EXPECT_EQ(read, "Mabc");  // after what the buffer held already
  EXPECT_EQ(pc.Keys().Size(), KeptKeys::kMost - 3);
}

TEST(PaceStepsTest, FromAQuarterToFourTimes) {
  struct Case {
    double pace, slower, faster;
  };
  for (const Case& c : {Case{1, 0.75, 1.5}, Case{0.25, 0.25, 0.5}, Case{4, 3, 4},
                        Case{0.75, 0.5, 1}, Case{1.5, 1, 2}, Case{2, 1.5, 3},
                        // Paces --speed or the settings give between or beyond the steps.
                        Case{0.6, 0.5, 0.75}, Case{0.1, 0.1, 0.25}, Case{10, 4, 10},
                        Case{1.0000000001, 0.75, 1.5}}) {
    EXPECT_EQ(SlowerPace(c.pace), c.slower) << c.pace;
    EXPECT_EQ(FasterPace(c.pace), c.faster) << c.pace;
  }
  EXPECT_EQ(PaceSteps().front(), kSlowestStep);
  EXPECT_EQ(PaceSteps().back(), kFastestStep);
}

// The same game at a quarter of the pace, at four times it, and with the pace stepped and fast
// forward held in mid race: the same race pass by pass and the same recording; only the real
// time it takes differs, by the pace.
TEST(PaceTest, ThePaceChangesOnlyTheRealTimeOfTheGame) {
  auto player = [](double speed) {
    PlayerFrontEnd p(speed);
    p.answers = kAnswers;
    p.atLook[{-15, 1}] = [](PlayerFrontEnd& q) { q.Type("TT<"); };
    p.atLook[{-3, 6}] = [](PlayerFrontEnd& q) {
      q.Type(
          "\x1b"
          "3");
    };
    p.atLook[{2, 2}] = [](PlayerFrontEnd& q) { q.Type("<<>"); };
    p.atLook[{9, 5}] = [](PlayerFrontEnd& q) { q.Type("M"); };
    return p;
  };
  PlayerFrontEnd normal = player(1);
  const Played atOne = Play(normal);
  PlaysOnTo(normal, atOne);
  for (double speed : {0.25, 4.0}) {
    SCOPED_TRACE(speed);
    PlayerFrontEnd paced = player(speed);
    const Played played = Play(paced);
    PlaysOnTo(paced, played);
    EXPECT_EQ(played.trace, atOne.trace);
    EXPECT_EQ(played.recording, atOne.recording);
    EXPECT_NEAR(paced.real * speed / normal.real, 1.0, 1e-6);
  }
  PlayerFrontEnd stepped = player(1);
  stepped.atLook[{-12, 1}] = [](PlayerFrontEnd& q) {
    q.StepPace(false);
    q.StepPace(false);
    q.StepPace(false);
    q.StepPace(false);
  };
  stepped.atLook[{-6, 2}] = [](PlayerFrontEnd& q) { q.FastForward(true); };
  stepped.atLook[{0, 1}] = [](PlayerFrontEnd& q) {
    q.FastForward(false);
    for (int i = 0; i < 10; ++i) q.StepPace(true);
  };
  const Played played = Play(stepped);
  PlaysOnTo(stepped, played);
  EXPECT_EQ(played.trace, atOne.trace);
  EXPECT_EQ(played.recording, atOne.recording);
  EXPECT_EQ(stepped.Controls().Speed(), kFastestStep);
  EXPECT_TRUE(stepped.PaceStepped());
  EXPECT_FALSE(normal.PaceStepped());
}

}  // namespace
}  // namespace kelvane
