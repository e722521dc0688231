// Whole games run in-process on the headless backend: what the backend is told is showing, and
// what a second game after "race again" asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "input/key_script.h"
#include "platform/backend.h"
#include "screen/game.h"
#include "session/session.h"

namespace kelvane {

void PrintTo(const ShowingInfo& info, std::ostream* os) {
  *os << "{screen " << static_cast<int>(info.screen) << ", playMode " << info.playMode << "}";
}

namespace {

// A headless run that remembers every change of screen or way of play it is shown, and the
// race clock of every race pass.
class RecordingBackend : public HeadlessBackend {
 public:
  void Shown(const ShowingInfo& info) override {
    const ShowingInfo change{info.screen, info.playMode};
    if (info.screen == Showing::kRace) raceClocks.push_back(info.raceClock);
    if (!seen.empty() && seen.back() == change) return;  // a pass of the race
    seen.push_back(change);
  }
  std::vector<ShowingInfo> seen;
  std::vector<int> raceClocks;
};

struct Outcome {
  std::vector<ShowingInfo> seen;
  std::vector<int> raceClocks;
  int status = -1;
  std::string trace;
  std::string row15;
};

// Runs the program on `script` with the answers given, ending as a headless run ends.
Outcome Play(const std::string& script, GameAnswers answers, std::optional<int> maxPasses = {}) {
  RecordingBackend backend;
  SessionOptions options;
  options.platform.dataDir = KELVANE_DATA_DIR;
  options.script = ParseKeyScript(script);
  options.answers = std::move(answers);
  options.maxPasses = maxPasses;
  std::ostringstream traceText;
  options.trace = &traceText;
  Session session(backend, std::move(options));
  Outcome run;
  run.status = session.Run().status;
  run.seen = backend.seen;
  run.raceClocks = backend.raceClocks;
  run.trace = traceText.str();
  run.row15 = session.Pc().TextRow(15);
  return run;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

using S = Showing;

TEST(WhatIsShowing, AWatchRaceToTheSecondGamesSeedQuestion) {
  // The answers come from the command line; " " ends the taunt and "y" asks for another race.
  const Outcome run = Play(" y", GameAnswers{std::string("1"), 2, 0, 9, true});
  EXPECT_EQ(run.status, 0);
  const std::vector<ShowingInfo> expected = {
      {S::kTitle},
      {S::kSeedQuestion},
      {S::kSeedInput},
      {S::kCourseMap},
      {S::kInstructionsQuestion},
      {S::kPlayModeQuestion},
      {S::kLengthQuestion, 1},
      {S::kDifficultyQuestion, 1},
      {S::kRace, 1},
      {S::kRaceEnd, 1},
      {S::kRaceAgainQuestion, 1},
      // A new game: nothing is answered for it, so it stops at its first question.
      {S::kTitle},
      {S::kSeedQuestion},
  };
  EXPECT_EQ(run.seen, expected);
  EXPECT_NE(run.row15.find("DO YOU WANT TO SEED THE RANDOM NUMBER GENERATOR"), std::string::npos);
  EXPECT_EQ(Count(run.trace, "\"event\":\"options\""), 1);
  EXPECT_EQ(Count(run.trace, "\"event\":\"matchEnd\""), 1);
}

TEST(WhatIsShowing, TypedAnswersThePagesAndAChangeOfPlayInTheRace) {
  // A seed from the clock, the eight pages of instructions, two players, then Ctrl-D twice
  // during the count-down: two players, then one against the computer, then watching.
  const Outcome run = Play("nYabcdefgh309{pass -20}{Ctrl-D}{pass -18}{Ctrl-D}", GameAnswers{}, -16);
  EXPECT_EQ(run.status, 3);
  const std::vector<ShowingInfo> expected = {
      {S::kTitle},
      {S::kSeedQuestion},
      {S::kCourseMap},
      {S::kInstructionsQuestion},
      {S::kInstructions},
      {S::kPlayModeQuestion},
      {S::kLengthQuestion, 2},
      {S::kDifficultyQuestion, 2},
      {S::kRace, 2},
      {S::kRace, 0},
      {S::kRace, 1},
  };
  EXPECT_EQ(run.seen, expected);
  // Every pass tells its race clock, one more each pass, up to the pass that ends the run.
  std::vector<int> passes = run.raceClocks;
  passes.erase(std::unique(passes.begin(), passes.end()), passes.end());
  ASSERT_GE(passes.size(), 5u);
  EXPECT_EQ(passes.back(), -16);
  for (std::size_t i = 1; i < passes.size(); ++i) EXPECT_EQ(passes[i], passes[i - 1] + 1);
}

TEST(WhatIsShowing, ASecondGameAsksEveryQuestionAgain) {
  // The first game's answers come from the command line; the second game's are typed: "Y" and
  // a seed, "N" to the instructions, then way of play 1 and its length, where the script ends.
  const Outcome run = Play(" yY7{Enter}N19", GameAnswers{std::string("1"), 2, 0, 9, true});
  EXPECT_EQ(run.status, 0);
  ASSERT_GE(run.seen.size(), 11u);
  const std::vector<ShowingInfo> second(run.seen.begin() + 11, run.seen.end());
  const std::vector<ShowingInfo> expected = {
      {S::kTitle},
      {S::kSeedQuestion},
      {S::kSeedInput},
      {S::kCourseMap},
      {S::kInstructionsQuestion},
      {S::kPlayModeQuestion},
      {S::kLengthQuestion, 0},
      {S::kDifficultyQuestion, 0},
  };
  EXPECT_EQ(second, expected);
  EXPECT_EQ(Count(run.trace, "\"event\":\"options\""), 1);  // the second game is still asking
}

}  // namespace
}  // namespace kelvane
