// Whole headless watch races in one process: the game's own work per race and per race pass,
// with nothing of process start-up in it.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "backends/headless/headless_backend.h"
#include "flow/game.h"
#include "flow/program.h"
#include "flow/race_watcher.h"
#include "screen/platform/virtual_pc.h"

namespace {

using kelvane::Game;
using kelvane::GameAnswers;
using kelvane::HeadlessBackend;
using kelvane::PlatformOptions;
using kelvane::VirtualPC;

// Counts the race passes a headless run sails.
class PassCounter : public kelvane::RaceWatcher {
 public:
  void RacePassBegun(int) override { ++passes; }
  void RaceEnded() override {}
  int64_t passes = 0;
};

// One watch race from the title to the question whether to race again (which ends the run),
// or to race pass `maxPasses`. Returns the passes sailed.
int64_t WatchRace(int length, std::optional<int> maxPasses) {
  HeadlessBackend backend;
  PassCounter counter;
  PlatformOptions options;
  options.dataDir = KELVANE_DATA_DIR;
  VirtualPC pc(backend, options);
  GameAnswers answers;
  answers.seed = "1";
  answers.mode = 2;
  answers.length = length;
  answers.difficulty = 5;
  answers.noInstructions = true;
  Game game(pc, answers);
  game.watcher = &counter;
  game.maxPasses = maxPasses;
  try {
    kelvane::RunProgram(game);
  } catch (const kelvane::ProgramExit&) {
  }
  return counter.passes;
}

void Race(benchmark::State& state, int length, std::optional<int> maxPasses) {
  int64_t passes = 0;
  for (auto _ : state) passes += WatchRace(length, maxPasses);
  state.counters["passes"] =
      benchmark::Counter(static_cast<double>(passes) / static_cast<double>(state.iterations()));
  state.counters["passes_per_second"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
}

// The shortest game, sailed to its end: seed 1 sails 207 passes, the race the instruction
// counts are taken on (kelvane --headless --seed 1 --mode 2 --length 0 --difficulty 5
// --no-instructions).
void BM_WatchRaceWhole(benchmark::State& state) {
  Race(state, 0, std::nullopt);
}
BENCHMARK(BM_WatchRaceWhole)->Unit(benchmark::kMicrosecond);

}  // namespace
