// Whole headless watch races in one process, each through the program's own path (a game
// session, its scripted input in front of a headless backend): the game's own work per race
// and per race pass, with nothing of process start-up in it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>

#include "backends/headless/headless_backend.h"
#include "platform/backend.h"
#include "screen/game.h"
#include "session/session.h"

namespace {

using kelvane::GameAnswers;
using kelvane::GuideWanted;
using kelvane::HeadlessBackend;
using kelvane::Showing;
using kelvane::ShowingInfo;

// Counts the race passes a headless run sails: each pass tells the race clock again, one more
// than the last (the race screen's setting up tells it first).
class PassCounter : public HeadlessBackend {
 public:
  void Shown(const ShowingInfo& info) override {
    if (info.screen != Showing::kRace) {
      raceClock_.reset();
      return;
    }
    if (raceClock_ && *raceClock_ != info.raceClock) ++passes;
    raceClock_ = info.raceClock;
  }
  int64_t passes = 0;

 private:
  std::optional<int> raceClock_;  // last told, while the race shows
};

// Takes what is written and keeps nothing, as a trace to /dev/null does.
class Discard : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// The race of the instruction counts (docs/PERFORMANCE.md): kelvane --headless --seed 1
// --mode 2 --length 5 --difficulty 9 --no-instructions.
constexpr int kLength = 5;
constexpr int kDifficulty = 9;

// One watch race from the title to the question whether to race again (which ends the run),
// or to race pass `maxPasses`, with its trace thrown away when `traced` and the guide's facts
// worked out at every turn when `guided`. Returns the passes sailed.
int64_t WatchRace(std::optional<int> maxPasses, bool traced = false, bool guided = false) {
  PassCounter backend;
  kelvane::SessionOptions options;
  options.platform.dataDir = KELVANE_DATA_DIR;
  options.answers = GameAnswers{std::string("1"), 2, kLength, kDifficulty, true};
  options.maxPasses = maxPasses;
  Discard discard;
  std::ostream traceOut(&discard);
  if (traced) options.trace = &traceOut;
  if (guided) options.guide = GuideWanted::kAlways;
  kelvane::Session session(backend, std::move(options));
  session.Run();
  return backend.passes;
}

void Race(benchmark::State& state, bool traced = false, bool guided = false) {
  int64_t passes = 0;
  for (auto _ : state) passes += WatchRace(std::nullopt, traced, guided);
  state.counters["passes"] =
      benchmark::Counter(static_cast<double>(passes) / static_cast<double>(state.iterations()));
  state.counters["passes_per_second"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
}

// The race of the instruction counts sailed to its end: seed 1 sails 270 passes, with the
// title, the course map and the race's setting up before them.
void BM_WatchRaceWhole(benchmark::State& state) {
  Race(state);
}
BENCHMARK(BM_WatchRaceWhole)->Unit(benchmark::kMicrosecond);

// The same with its trace written (and thrown away): the trace writer's share of a pass.
void BM_WatchRaceWholeTraced(benchmark::State& state) {
  Race(state, true);
}
BENCHMARK(BM_WatchRaceWholeTraced)->Unit(benchmark::kMicrosecond);

// The same with the guide's facts worked out at every turn, as while a window shows the guide:
// the guide's share of a pass.
void BM_WatchRaceWholeGuided(benchmark::State& state) {
  Race(state, false, true);
}
BENCHMARK(BM_WatchRaceWholeGuided)->Unit(benchmark::kMicrosecond);

// Race passes alone, as the instruction counts take them: the same race stopped at pass 200
// less the race stopped at pass -20, so that start-up, the title, the course map and the
// race's setting up fall out. Its time is that of the 220 passes between.
void BM_WatchRacePasses(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kFrom = -20, kTo = 200;
  for (auto _ : state) {
    const Clock::time_point a = Clock::now();
    WatchRace(kTo);
    const Clock::time_point b = Clock::now();
    WatchRace(kFrom);
    const Clock::time_point c = Clock::now();
    const std::chrono::duration<double> passes = (b - a) - (c - b);
    state.SetIterationTime(passes.count());
  }
  state.counters["passes_per_second"] =
      benchmark::Counter(kTo - kFrom, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WatchRacePasses)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
