// Recorded games: a game played on a backend that behaves like a player at a window (keys
// arriving in the middle of race passes, typed ahead and flushed, no key at a look that does
// not wait, a clock of its own) is recorded, and the recording replayed headless must give the
// same race trace and the same keys read in the same places.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "input/game_place.h"
#include "input/game_recorder.h"
#include "input/key_script.h"
#include "platform/backend.h"
#include "platform/key_observer.h"
#include "platform/platform_error.h"
#include "platform/virtual_pc.h"
#include "session/session.h"

namespace kelvane {
namespace {

using Keys = std::vector<std::string>;

// A player at a window, on virtual time: answers when asked (but only after `idleLooks` looks
// that do not wait have found nothing), keys typed ahead while the screen is drawn, keys that
// arrive at chosen looks at the buffer inside race passes, and a clock far from the default.
class PlayerBackend : public Backend {
 public:
  void Attach(VirtualPC& pc) override { pc_ = &pc; }
  double Now() override { return now_; }
  long SecondsOfDay() override { return 23 * 3600 + 59 * 60 + 50 + static_cast<long>(now_ * 7); }
  void Sleep(double seconds) override {
    now_ += seconds;
    // Keys typed while a screen is drawn: a flush throws most of them away.
    if (!pc_->KeyPolling() && ++sleeps_ % 40 == 0) pc_->Keys().Push("q");
  }
  void Shown(const ShowingInfo& info) override {
    if (info.screen != Showing::kRace || info.raceClock == pass_) return;
    pass_ = info.raceClock;  // a pass begins
    passStart_ = pc_->PolledLooks();
  }
  void Poll() override {
    const int poll = static_cast<int>(pc_->PolledLooks() - passStart_);
    const auto due = raceKeys.find({pass_, poll});
    if (due == raceKeys.end()) return;
    for (const std::string& key : due->second) pc_->Keys().Push(key);
  }
  void KeyWanted(bool blocking) override {
    if (!blocking && idle_ < idleLooks) {
      ++idle_;
      return;
    }
    idle_ = 0;
    if (answers.empty()) throw ProgramExit{0};
    pc_->Keys().Push(answers.front());
    answers.erase(answers.begin());
  }

  Keys answers;
  std::map<std::pair<int, int>, Keys> raceKeys;  // (race clock, look) -> keys arriving then
  int idleLooks = 0;

 private:
  VirtualPC* pc_ = nullptr;
  double now_ = 0;
  long sleeps_ = 0;
  int idle_ = 0;
  int pass_ = 0;
  long passStart_ = 0;
};

// Records the keys in the order the game took them.
class ReadLog : public KeyObserver {
 public:
  void ClockRead(long t) override { log += "clock " + std::to_string(t) + ";"; }
  void KeyRead(const std::string& key) override { log += key + ";"; }
  void NoKeyFound() override { log += "-;"; }
  void PolledKeyRead(const std::string& key, int raceClock, long poll) override {
    log += key + "@" + std::to_string(raceClock) + "/" + std::to_string(poll) + ";";
  }
  std::string log;
};

struct Played {
  std::string trace;
  std::string reads;
  std::string recording;
  int status = -1;
};

Played Play(Backend& backend, std::vector<KeySegment> script = {}) {
  SessionOptions options;
  options.platform.dataDir = KELVANE_DATA_DIR;
  options.script = std::move(script);
  options.maxPasses = 400;  // a bound: every game here ends well before
  options.record = true;
  options.recordingVersion = "";  // the recording begins with the game's first reading
  ReadLog reads;
  options.keysTaken = &reads;
  std::ostringstream trace;
  options.trace = &trace;
  Session session(backend, std::move(options));
  Played played;
  // Status 0: the player declined another race.
  played.status = session.Run().status;
  played.trace = trace.str();
  played.reads = reads.log;
  played.recording = session.Recorder().Script();
  return played;
}

Keys Split(const std::string& printable) {
  Keys keys;
  for (char c : printable) keys.emplace_back(1, c);
  return keys;
}

struct RecordCase {
  std::string name;
  std::string answers;  // typed when asked, one key a character
  std::map<std::pair<int, int>, Keys> raceKeys;
  int idleLooks;
};

void PrintTo(const RecordCase& game, std::ostream* out) {
  *out << game.name;
}

class RecordedGameTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordedGameTest, ReplaysHeadlessToTheSameRace) {
  PlayerBackend player;
  player.answers = Split(GetParam().answers);
  player.raceKeys = GetParam().raceKeys;
  player.idleLooks = GetParam().idleLooks;
  const Played original = Play(player);
  ASSERT_EQ(original.status, 0);
  ASSERT_NE(original.trace.find("matchEnd"), std::string::npos) << original.recording;
  // The recording starts with the time of day the game read first.
  EXPECT_EQ(original.recording.rfind("{clock 23:59:50}\n", 0), 0u) << original.recording;

  HeadlessBackend replay;
  const Played again = Play(replay, ParseKeyScript(original.recording));
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.reads, original.reads) << original.recording;
  EXPECT_EQ(again.trace, original.trace) << original.recording;
  // A recording of the replay is the recording itself.
  EXPECT_EQ(again.recording, original.recording);
  // The player's race keys were all taken in the race, where they arrived.
  for (const auto& [when, keys] : GetParam().raceKeys) {
    const std::string stamp =
        "{poll " + std::to_string(when.first) + " " + std::to_string(when.second) + "}";
    EXPECT_NE(original.recording.find(stamp), std::string::npos) << stamp << "\n"
                                                                 << original.recording;
  }
  EXPECT_NE(original.recording.find("{skip "), std::string::npos) << original.recording;
}

INSTANTIATE_TEST_SUITE_P(
    Games, RecordedGameTest,
    ::testing::Values(
        // One player, seed from the clock; keys at several looks of one pass, Escape, keys
        // arriving together and read one look after another.
        RecordCase{"solo",
                   "Nn105xn",
                   {{{-15, 1}, {"T", "T"}},
                    {{-15, 4}, {"<"}},
                    {{-3, 6}, {"\x1b", "3"}},
                    {{2, 2}, {"<", "<", ">"}},
                    {{9, 5}, {"M"}}},
                   3},
        // Two players, and a Ctrl+D in the middle of the race into watch mode and on.
        RecordCase{"two players, ctrl-d",
                   "Y77\rn305xn",
                   {{{-18, 2}, {"1", "K", "Z", "N"}},
                    {{-10, 3}, {"\x04"}},
                    {{-9, 1}, {"a", "b", "c"}},
                    {{-5, 7}, {"\x04", "<"}},
                    {{1, 2}, {"\b", "q"}}},
                   2},
        // Watch, then race again with a seed from a later time of day.
        RecordCase{
            "watch twice", "Nn205xyNn205xn", {{{-12, 2}, {"T", "\x04", "\x04", "\x04"}}}, 5}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(GameRecorder, WritesStampsAndDirectivesInTheScriptFormat) {
  GameRecorder recorder;
  recorder.ClockRead(10 * 3600 + 20 * 60 + 30);
  recorder.KeyRead("Y");
  recorder.KeyRead("{");
  recorder.KeyRead("\r");
  recorder.NoKeyFound();
  recorder.NoKeyFound();
  recorder.KeyRead("n");
  recorder.PolledKeyRead("T", -20, 3);
  recorder.PolledKeyRead("\x04", -20, 4);  // the next look: one stamp for both
  recorder.PolledKeyRead("<", -20, 9);
  recorder.PolledKeyRead("\x1b", -19, 1);
  recorder.NoKeyFound();
  recorder.KeyRead("x");
  recorder.ClockRead(61);
  recorder.NoKeyFound();
  EXPECT_EQ(recorder.Script(),
            "{clock 10:20:30}\nY{{{Enter}\n{skip 2}\nn\n{poll -20 3}T{Ctrl-D}\n{poll -20 9}<\n"
            "{poll -19 1}{Esc}\n{wait}\n{skip 1}\nx\n{clock 00:01:01}\n{wait}{skip 1}\n");
  // And it reads back as the same keys and directives.
  const std::vector<KeySegment> segments = ParseKeyScript(recorder.Script());
  ASSERT_EQ(segments.size(), 8u);
  EXPECT_EQ(segments[0].clock, 37230);
  EXPECT_EQ(segments[1].skip, 2);
  EXPECT_EQ(segments[2].poll, 3);
  EXPECT_EQ(segments[2].keys, (Keys{"T", "\x04"}));
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

TEST(GameRecorderTest, ALongWaitWithoutKeysIsWrittenSoThatItReadsBack) {
  // A window left on a blinking question for hours: more looks than one {skip} may hold.
  GameRecorder recorder;
  recorder.KeyRead("Y");
  for (int i = 0; i < 2500001; ++i) recorder.NoKeyFound();
  recorder.KeyRead("n");
  recorder.End(ExitReason::kGameOver, 0, GamePlace{});
  const std::vector<KeySegment> segments = ParseKeyScript(recorder.Script());
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[1].skip, 2500001);
  EXPECT_EQ(segments[1].keys, (Keys{"n"}));
  EXPECT_EQ(segments[1].end, (RecordingEnd{ExitReason::kGameOver, 0, 0}));
}

}  // namespace
}  // namespace kelvane
