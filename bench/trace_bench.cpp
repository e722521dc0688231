// The cost of one real of the trace, per value.
#include <benchmark/benchmark.h>

#include <array>

#include "flow/trace_real.h"

namespace {

// Values of the kinds a trace line holds: a clock, positions, angles, small codes.
constexpr std::array<float, 8> kValues = {417.0f,     -1204.53125f, 3384.71777f, 1.57079637f,
                                          -0.392699f, 6.25f,        17.0f,       0.0137f};

void BM_TraceReal(benchmark::State& state) {
  char text[kelvane::kTraceRealMax];
  std::size_t i = 0;
  for (auto _ : state) {
    char* end = kelvane::WriteTraceReal(text, kValues[i++ % kValues.size()]);
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TraceReal);

}  // namespace
