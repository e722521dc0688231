// Whole headless watch races in one process, each through the program's own path (a game
// session, its scripted input in front of a headless backend): the game's own work per race
// and per race pass, with nothing of process start-up in it.
#include <benchmark/benchmark.h>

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

// One watch race from the title to the question whether to race again (which ends the run),
// or to race pass `maxPasses`, with its trace thrown away when `traced` and the guide's facts
// worked out at every turn when `guided`. Returns the passes sailed.
int64_t WatchRace(int length, std::optional<int> maxPasses, bool traced = false,
                  bool guided = false) {
  PassCounter backend;
  kelvane::SessionOptions options;
  options.platform.dataDir = KELVANE_DATA_DIR;
  options.answers = GameAnswers{std::string("1"), 2, length, 5, true};
  options.maxPasses = maxPasses;
  Discard discard;
  std::ostream traceOut(&discard);
  if (traced) options.trace = &traceOut;
  if (guided) options.guide = GuideWanted::kAlways;
  kelvane::Session session(backend, std::move(options));
  session.Run();
  return backend.passes;
}

void Race(benchmark::State& state, int length, std::optional<int> maxPasses, bool traced = false,
          bool guided = false) {
  int64_t passes = 0;
  for (auto _ : state) passes += WatchRace(length, maxPasses, traced, guided);
  state.counters["passes"] =
      benchmark::Counter(static_cast<double>(passes) / static_cast<double>(state.iterations()));
  state.counters["passes_per_second"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
}

// The shortest game, sailed to its end: seed 1 sails 207 passes (kelvane --headless --seed 1
// --mode 2 --length 0 --difficulty 5 --no-instructions). The instruction counts are taken on
// another race, of length 5 and difficulty 9 (docs/PERFORMANCE.md).
void BM_WatchRaceWhole(benchmark::State& state) {
  Race(state, 0, std::nullopt);
}
BENCHMARK(BM_WatchRaceWhole)->Unit(benchmark::kMicrosecond);

// The same with its trace written (and thrown away): the trace writer's share of a pass.
void BM_WatchRaceWholeTraced(benchmark::State& state) {
  Race(state, 0, std::nullopt, true);
}
BENCHMARK(BM_WatchRaceWholeTraced)->Unit(benchmark::kMicrosecond);

// The same with the guide's facts worked out at every turn, as while a window shows the guide:
// the guide's share of a pass.
void BM_WatchRaceWholeGuided(benchmark::State& state) {
  Race(state, 0, std::nullopt, false, true);
}
BENCHMARK(BM_WatchRaceWholeGuided)->Unit(benchmark::kMicrosecond);

}  // namespace
