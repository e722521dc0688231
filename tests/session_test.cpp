// A game session as the programs start one: the guide, the recorder, the check of a replay and
// the trace follow the game without changing it, and the session says how the game ended.
#include "session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "input/key_script.h"
#include "input/replay_check.h"
#include "platform/backend.h"
#include "platform/platform_error.h"

namespace kelvane {
namespace {

// Two players with keys in the race and a change into watching, then a watch race: two
// matches, each to its finish, and the player declines a third.
constexpr char kTwoGames[] =
    "Y77{Enter}n305{pass -18}1KZN{pass -10}{Ctrl-D}{pass -5}{Ctrl-D}<{wait}xyNn205xn";

// A headless run that notes the newest guide it was shown, and fails (as a service of the
// virtual PC would) in its `failAt`-th wait.
class WatchingBackend : public HeadlessBackend {
 public:
  explicit WatchingBackend(int failAt = 0) : waitsLeft_(failAt) {}
  void Shown(const ShowingInfo& info) override {
    if (info.guide == nullptr) return;
    guideVersion = std::max(guideVersion, info.guide->version);
    const std::string first = info.guide->lines.empty() ? "" : info.guide->lines.front();
    if (info.screen < Showing::kRace) {
      guideBeforeRace.insert(first);
    } else if (info.screen == Showing::kRaceAgainQuestion) {
      std::string all;
      for (const std::string& line : info.guide->lines) all += line + "\n";
      guideAtRaceAgain.push_back(all);
    }
  }
  void Sleep(double seconds) override {
    if (waitsLeft_ > 0 && --waitsLeft_ == 0) throw PlatformError("the disk went away");
    HeadlessBackend::Sleep(seconds);
  }
  long guideVersion = -1;  // none shown
  // The first line of the guide shown with each screen before a race, and the whole guide at
  // each race-again question.
  std::set<std::string> guideBeforeRace;
  std::vector<std::string> guideAtRaceAgain;

 private:
  int waitsLeft_;
};

struct Played {
  SessionEnd end;
  std::string trace;
  std::vector<uint8_t> screen;
  std::string recording;
  std::optional<std::string> unread;
  std::string guide;
  long guideVersionShown = -1;
  std::set<std::string> guideBeforeRace;
  std::vector<std::string> guideAtRaceAgain;
  int matchesEnded = 0;
};

// Plays `script` (a recording to replay, with `replay`) through a session that records it.
Played Play(const std::string& script, GuideWanted guide, bool replay = false) {
  WatchingBackend backend;
  SessionOptions options;
  options.platform.dataDir = KELVANE_DATA_DIR;
  options.script = ParseKeyScript(script);
  if (replay) {
    options.replay = CheckRecording(script);
    options.recordingVersion = RecordingVersion(script).value_or("");
  }
  options.record = true;
  options.guide = guide;
  std::ostringstream trace;
  options.trace = &trace;
  Played played;
  options.afterMatchEnd = [&] { ++played.matchesEnded; };
  Session session(backend, std::move(options));
  played.end = session.Run();
  played.trace = trace.str();
  played.screen = session.Pc().RenderRGB();
  played.recording = session.Recorder().Script();
  played.unread = session.UnreadKeys();
  played.guide = session.GuideNow();
  played.guideVersionShown = backend.guideVersion;
  played.guideBeforeRace = backend.guideBeforeRace;
  played.guideAtRaceAgain = backend.guideAtRaceAgain;
  return played;
}

TEST(Session, TheGuideWorkedOutAtEveryTurnChangesNothingOfTheGame) {
  const Played quiet = Play(kTwoGames, GuideWanted::kWhenShown);
  const Played guided = Play(kTwoGames, GuideWanted::kAlways);
  EXPECT_EQ(quiet.end.status, 0);
  EXPECT_EQ(quiet.end.reason, ExitReason::kGameOver);
  EXPECT_EQ(quiet.matchesEnded, 2);
  EXPECT_EQ(guided.end.status, quiet.end.status);
  EXPECT_EQ(guided.end.reason, quiet.end.reason);
  EXPECT_EQ(guided.trace, quiet.trace);
  EXPECT_TRUE(guided.screen == quiet.screen) << "the guide changed the last screen";
  EXPECT_EQ(guided.recording, quiet.recording);
  EXPECT_EQ(guided.matchesEnded, 2);
  // The guide is always there for the backend; its facts were worked out turn by turn only
  // when wanted (a headless run never shows it).
  EXPECT_EQ(quiet.guideVersionShown, 0);
  EXPECT_GT(guided.guideVersionShown, 100);
  // Either way the guide can say how the last race stood at its end.
  for (const Played* run : {&quiet, &guided}) {
    EXPECT_NE(run->guide.find("AUSTRALIA II wins the match"), std::string::npos) << run->guide;
  }
}

// Between two matches the guide shown beside the picture keeps the last match through the
// time breakdown and the race-again question, and from the next title until the next race
// screen says what it says before the first race.
TEST(Session, TheGuideBetweenMatchesWaitsForTheNextRace) {
  for (GuideWanted wanted : {GuideWanted::kWhenShown, GuideWanted::kAlways}) {
    const Played played = Play(kTwoGames, wanted);
    EXPECT_EQ(played.guideBeforeRace,
              std::set<std::string>{"The guide begins when the race screen is set up."});
    ASSERT_EQ(played.guideAtRaceAgain.size(), 2u);
    if (wanted == GuideWanted::kAlways) {
      for (const std::string& guide : played.guideAtRaceAgain) {
        EXPECT_NE(guide.find("wins the match"), std::string::npos) << guide;
      }
    }
  }
}

TEST(Session, AReplayReadsEveryKeyOfItsRecordingAndRecordsItAgain) {
  const Played original = Play(kTwoGames, GuideWanted::kWhenShown);
  ASSERT_EQ(original.recording.rfind("{version " + GameVersion() + "}\n", 0), 0u)
      << original.recording;
  ASSERT_EQ(original.unread, std::nullopt);  // not a replay

  const Played replay = Play(original.recording, GuideWanted::kWhenShown, true);
  EXPECT_EQ(replay.end.status, 0);
  EXPECT_EQ(replay.end.reason, ExitReason::kGameOver);
  EXPECT_EQ(replay.trace, original.trace);
  EXPECT_EQ(replay.unread, std::nullopt);
  EXPECT_EQ(replay.recording, original.recording);

  // A key after the answer that ended the game is never read, and the check names it.
  std::string longer = original.recording;
  const std::size_t last = longer.find("xn\n{end");
  ASSERT_NE(last, std::string::npos) << longer;
  longer.insert(last + 2, "q");
  const Played strayed = Play(longer, GuideWanted::kWhenShown, true);
  EXPECT_EQ(strayed.trace, original.trace);
  ASSERT_TRUE(strayed.unread.has_value());
  EXPECT_NE(strayed.unread->find("never read the key \"q\""), std::string::npos) << *strayed.unread;
}

TEST(Session, AFailingServiceGoesOnToTheCallerWhoseRecordingSaysItFailed) {
  WatchingBackend backend(60);
  SessionOptions options;
  options.platform.dataDir = KELVANE_DATA_DIR;
  options.script = ParseKeyScript(kTwoGames);
  options.record = true;
  options.recordingVersion = "";
  Session session(backend, std::move(options));
  EXPECT_THROW(session.Run(), PlatformError);
  // Until the caller says so, the recording has no end.
  EXPECT_EQ(session.Recorder().Script().find("{end"), std::string::npos);
  const SessionEnd end = session.Failed();
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.reason, ExitReason::kFailed);
  EXPECT_NE(session.Recorder().Script().find("{end failed 1 "), std::string::npos)
      << session.Recorder().Script();
}

}  // namespace
}  // namespace kelvane
