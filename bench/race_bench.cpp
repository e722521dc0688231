// Whole headless watch races in one process: the game's own work per race and per race pass,
// with nothing of process start-up in it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <streambuf>

#include "backends/headless/headless_backend.h"
#include "screen/game.h"
#include "flow/program.h"
#include "flow/race_watcher.h"
#include "flow/trace.h"
#include "platform/virtual_pc.h"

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
  int64_t passes = 0;
};

// Takes what is written and keeps nothing, as a trace to /dev/null does.
class Discard : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// One watch race from the title to the question whether to race again (which ends the run),
// or to race pass `maxPasses`, with its trace thrown away when `traced`. Returns the passes
// sailed.
int64_t WatchRace(int length, std::optional<int> maxPasses, bool traced = false) {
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
  Discard discard;
  std::ostream traceOut(&discard);
  kelvane::TraceWriter trace(traceOut);
  Game game(pc, answers, traced ? &trace : nullptr);
  game.watcher = &counter;
  game.maxPasses = maxPasses;
  try {
    kelvane::RunProgram(game);
  } catch (const kelvane::ProgramExit&) {
  }
  return counter.passes;
}

void Race(benchmark::State& state, int length, std::optional<int> maxPasses, bool traced = false) {
  int64_t passes = 0;
  for (auto _ : state) passes += WatchRace(length, maxPasses, traced);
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

// The same with its trace written (and thrown away): the trace writer's share of a pass.
void BM_WatchRaceWholeTraced(benchmark::State& state) {
  Race(state, 0, std::nullopt, true);
}
BENCHMARK(BM_WatchRaceWholeTraced)->Unit(benchmark::kMicrosecond);

}  // namespace
