// How a recorded game ended: the recording says how and where, and its replay ends exactly
// there, with the same screen, trace and status, and records as the recording itself.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "input/key_script.h"
#include "input/replay_check.h"
#include "platform/platform_error.h"
#include "screen/game.h"
#include "session/session.h"

namespace kelvane {
namespace {

// A headless backend whose player ends the game in the middle of its `endAt`-th wait (the
// window closed, a signal came, the game was saved).
class EndingBackend : public HeadlessBackend {
 public:
  EndingBackend(int endAt, ProgramExit exit) : waitsLeft_(endAt), exit_(exit) {}
  void Sleep(double seconds) override {
    Wait();
    HeadlessBackend::Sleep(seconds);
  }
  void Poll() override { Wait(); }

 private:
  void Wait() {
    if (waitsLeft_ > 0 && --waitsLeft_ == 0) throw exit_;
  }
  int waitsLeft_;
  ProgramExit exit_;
};

struct Played {
  int status = -1;
  ExitReason reason = ExitReason::kGameOver;
  std::string trace;
  std::vector<uint8_t> screen;
  std::string recording;
  std::optional<std::string> unread;  // of a replay's recording
};

// Plays the game on `backend` with `script` in front of it, recording it.
Played Play(Backend& backend, const std::string& script, bool replay, GameAnswers answers,
            std::optional<int> maxPasses) {
  SessionOptions options;
  options.platform.dataDir = KELVANE_DATA_DIR;
  options.script = ParseKeyScript(script);
  if (replay) options.replay = CheckRecording(script);
  options.answers = std::move(answers);
  options.maxPasses = maxPasses;
  options.record = true;
  options.recordingVersion = "";
  std::ostringstream trace;
  options.trace = &trace;
  Session session(backend, std::move(options));
  const SessionEnd end = session.Run();
  Played run;
  run.status = end.status;
  run.reason = end.reason;
  run.trace = trace.str();
  run.screen = session.Pc().RenderRGB();
  run.recording = session.Recorder().Script();
  run.unread = session.UnreadKeys();
  return run;
}

struct EndCase {
  const char* name;
  const char* keys;     // typed ahead by the player of the recorded game
  GameAnswers answers;  // given on the command line of the recorded game
  int endAt;            // the wait in which the player ends it (0: never)
  ProgramExit exit;
  std::optional<int> maxPasses;
  const char* directive;  // how the recording ends
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class RecordingEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(RecordingEndTest, TheReplayEndsWhereAndAsTheRecordedGameDid) {
  const EndCase& c = GetParam();
  EndingBackend player(c.endAt, c.exit);
  const Played original = Play(player, c.keys, false, c.answers, c.maxPasses);
  EXPECT_NE(original.recording.find(c.directive), std::string::npos) << original.recording;

  HeadlessBackend headless;
  const Played replay = Play(headless, original.recording, true, {}, std::nullopt);
  EXPECT_EQ(replay.status, original.status);
  EXPECT_EQ(replay.reason, original.reason);
  EXPECT_EQ(replay.trace, original.trace) << original.recording;
  EXPECT_TRUE(replay.screen == original.screen) << "the replay ends on another screen";
  EXPECT_EQ(replay.recording, original.recording);
  EXPECT_EQ(replay.unread, std::nullopt) << original.recording;
}

const GameAnswers kSolo{std::string("3"), 1, 0, 5, true};
const GameAnswers kWatch{std::string("1"), 2, 0, 9, true};
const GameAnswers kSeedOnly{std::string("2"), std::nullopt, std::nullopt, std::nullopt, false};

INSTANTIATE_TEST_SUITE_P(
    Endings, RecordingEndTest,
    ::testing::Values(
        EndCase{"ClosedWhileTheCourseIsDrawn",
                "",
                kSeedOnly,
                40,
                {0, ExitReason::kWindowClosed},
                std::nullopt,
                "{end window-closed 0 39}"},
        EndCase{"ClosedAtAQuestion", "", kSeedOnly, 0, {}, std::nullopt, "{end keys-used-up 0 "},
        EndCase{"SignalInARacePassAfterAKey",
                "{pass -18}M{pass -12}T",
                kSolo,
                260,
                {143, ExitReason::kSignal},
                std::nullopt,
                "{end signal 143 "},
        EndCase{"SignalAtALookWithoutAKey",
                "{pass -18}M",
                kSolo,
                301,
                {130, ExitReason::kSignal},
                std::nullopt,
                "{end signal 130 "},
        EndCase{
            "TheRacePassLimit", "{pass -18}M", kSolo, 0, {}, -10, "{pass -10}{end max-passes 3}"},
        // The player never sails: once the computer's yacht is parked nothing can change (a
        // signal ends it where it would go on for ever).
        EndCase{"ARaceLyingStill",
                "",
                kSolo,
                1000000,
                {143, ExitReason::kSignal},
                std::nullopt,
                "{end clock-limit 3}"},
        EndCase{"SavedInTheRace",
                "",
                kWatch,
                500,
                {0, ExitReason::kSaved},
                std::nullopt,
                "{end saved 0 "},
        EndCase{"AnsweredNo", " n", kWatch, 0, {}, std::nullopt, "{end answered-no 0 "}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST(RecordingEnd, ARecordingSaysHowItEndsOnceAndLast) {
  // Nothing may follow the end of a recording; an end names a known way and a status.
  for (const char* bad : {"ab{end answered-no 0}c", "{end lost 0}", "{end signal 300}",
                          "{end signal 1 -2}", "{end signal}", "{end window-closed 0 1 2}"}) {
    EXPECT_THROW(ParseKeyScript(bad), KeyScriptError) << bad;
  }
  const std::vector<KeySegment> ends = ParseKeyScript("y\n{poll 3 2}a{end signal 143 7}\n");
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[1].end, (RecordingEnd{ExitReason::kSignal, 143, 7}));
  EXPECT_EQ(EndDirective(*ends[1].end), "{end signal 143 7}");
}

}  // namespace
}  // namespace kelvane
