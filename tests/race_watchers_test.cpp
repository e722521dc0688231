// What the race tells as it goes on: the front end hears each race pass begin (and nothing
// else taken for one), and both of the game's race watchers hear every step of the race, the
// watcher before the guide.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "flow/options.h"
#include "flow/program.h"
#include "flow/race_loop.h"
#include "flow/race_watcher.h"
#include "flow/start_up.h"
#include "screen/game.h"
#include "screen/showing.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::ScriptBackend;

// Remembers every word of the race it is told: "-21" for the race shown, "-20 pass" for a
// pass begun.
class RaceShownLog : public ScriptBackend {
 public:
  void Shown(const ShowingInfo& info) override {
    if (info.screen != Showing::kRace) return;
    told.push_back(std::to_string(info.raceClock) + (info.passBegun ? " pass" : ""));
  }
  std::vector<std::string> told;
};

PlatformOptions TestOptions() {
  PlatformOptions options;
  options.dataDir = KELVANE_DATA_DIR;
  return options;
}

// The answers of a watch race at game length 0 (a count-down from -21).
GameAnswers WatchRace() {
  return GameAnswers{std::string("1"), 2, 0, 9, true};
}

TEST(RaceShown, APassBeginsAtEachPassNeitherAtTheSetUpNorAtAChangeOfPlay) {
  RaceShownLog backend;
  VirtualPC pc(backend, TestOptions());
  Game game(pc, WatchRace());
  StartProgram(game);
  ResetRaceState(game.race);
  ChooseOptions(game);
  SetUpRaceScreen(game);
  RacePass(game);
  // Ctrl-D in the next pass: the next way of play is shown at once, in the same pass.
  pc.Keys().Push("\x04");
  RacePass(game);
  RacePass(game);
  EXPECT_EQ(backend.told,
            (std::vector<std::string>{"-21", "-20 pass", "-19 pass", "-19", "-18 pass"}));
}

// Writes what it is told into a log it shares with another, under its own name.
class LogWatcher : public RaceWatcher {
 public:
  LogWatcher(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void RaceScreenReady(const Game&) override { log_.push_back(name_ + " ready"); }
  void RacePassBegun(int raceClock) override {
    log_.push_back(name_ + " pass " + std::to_string(raceClock));
  }
  void TurnEnded(const Game&, int b) override {
    log_.push_back(name_ + " turn " + std::to_string(b));
  }
  void RaceEnded(const Game&) override { log_.push_back(name_ + " end"); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(RaceWatchers, BothHearEveryStepOfTheRaceTheWatcherFirst) {
  ScriptBackend backend;  // no key at the race-again question: the program ends there
  VirtualPC pc(backend, TestOptions());
  Game game(pc, WatchRace());
  std::vector<std::string> log;
  LogWatcher watcher("watcher", log);
  LogWatcher guide("guide", log);
  game.watcher = &watcher;
  game.guide = &guide;
  EXPECT_THROW(RunProgram(game), ProgramExit);

  ASSERT_GE(log.size(), 8u);
  ASSERT_EQ(log.size() % 2, 0u);
  for (std::size_t i = 0; i < log.size(); i += 2) {
    ASSERT_EQ(log[i].rfind("watcher ", 0), 0u) << i << ": " << log[i];
    ASSERT_EQ(log[i + 1], "guide " + log[i].substr(8)) << i;
  }
  const std::vector<std::string> opening(log.begin(), log.begin() + 8);
  EXPECT_EQ(opening, (std::vector<std::string>{"watcher ready", "guide ready", "watcher pass -20",
                                               "guide pass -20", "watcher turn 1", "guide turn 1",
                                               "watcher turn 2", "guide turn 2"}));
  EXPECT_EQ(log.back(), "guide end");
}

}  // namespace
}  // namespace kelvane
