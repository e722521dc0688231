// The virtual PC's elementary functions against the host's, per call, over the arguments a race
// gives them: headings and sail angles of a few turns, ratios of course distances, squared
// lengths to the power one half.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/elementary.h"

namespace {

constexpr int kCount = 4096;  // a power of two, so the index wraps with a mask

// The fixed seed gives the same values on every run, so timings of different runs compare like
// with like.
std::vector<float> Uniform(float low, float high, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> d(low, high);
  std::vector<float> v(kCount);
  for (float& x : v) x = d(random);
  return v;
}

// In radians, a little over one turn either way (a turn is about 6.28). The set is made at the
// first call, which comes before the timed loop starts, and both sides of a comparison read the
// same one.
const std::vector<float>& Angles() {
  static const std::vector<float> v = Uniform(-7.0f, 7.0f, 1);
  return v;
}
const std::vector<float>& Ratios() {
  static const std::vector<float> v = Uniform(-40.0f, 40.0f, 2);
  return v;
}
const std::vector<float>& Components() {
  static const std::vector<float> v = Uniform(-640.0f, 640.0f, 3);
  return v;
}
// Starts at zero so that the root is defined throughout; the largest roots are near 748.
const std::vector<float>& Squares() {
  static const std::vector<float> v = Uniform(0.0f, 560000.0f, 4);
  return v;
}

// The function is a template argument, so it is known at compile time and no function pointer is
// loaded inside the timed loop.
template <float (*F)(float)>
void Unary(benchmark::State& state, const std::vector<float>& args) {
  unsigned i = 0;
  for (auto _ : state) {
    // Without DoNotOptimize the unused result would let the compiler drop the call. The mask takes
    // `i` from 4095 back to 0.
    benchmark::DoNotOptimize(F(args[i++ & (kCount - 1)]));
  }
}

template <float (*F)(float, float)>
void Binary(benchmark::State& state, const std::vector<float>& a, const std::vector<float>& b) {
  unsigned i = 0;
  for (auto _ : state) {
    const unsigned k = i++ & (kCount - 1);
    // The stride of 7 matters when `a` and `b` are the same set, as for Atan2: equal indices would
    // make every pair y = x. Being odd, it still reaches each element of `b` once a round; k =
    // 1000 pairs with 7000 & 4095 = 2904, and only k = 0 and k = 2048 meet themselves.
    benchmark::DoNotOptimize(F(a[k], b[(k * 7) & (kCount - 1)]));
  }
}

// The standard functions are overloaded; a plain wrapper gives the templates one function of the
// exact type, and its float argument picks the float overload.
float HostSin(float x) {
  return std::sin(x);
}
float HostCos(float x) {
  return std::cos(x);
}
float HostTan(float x) {
  return std::tan(x);
}
float HostAtan(float x) {
  return std::atan(x);
}
float HostAtan2(float y, float x) {
  return std::atan2(y, x);
}
float HostPow(float x, float y) {
  return std::pow(x, y);
}
float OurSin(float x) {
  return kelvane::Sin(x);
}
float OurCos(float x) {
  return kelvane::Cos(x);
}
float OurTan(float x) {
  return kelvane::Tan(x);
}
float OurAtan(float x) {
  return kelvane::Atan(x);
}
float OurAtan2(float y, float x) {
  return kelvane::Atan2(y, x);
}
float OurPow(float x, float y) {
  return kelvane::Pow(x, y);
}
// Fixes the exponent, so that a power of two arguments fits the one-argument loop.
float OurRoot(float x) {
  return kelvane::Pow(x, 0.5f);
}
float HostRoot(float x) {
  return std::pow(x, 0.5f);
}

void BM_SinOurs(benchmark::State& s) {
  Unary<OurSin>(s, Angles());
}
void BM_SinHost(benchmark::State& s) {
  Unary<HostSin>(s, Angles());
}
void BM_CosOurs(benchmark::State& s) {
  Unary<OurCos>(s, Angles());
}
void BM_CosHost(benchmark::State& s) {
  Unary<HostCos>(s, Angles());
}
void BM_TanOurs(benchmark::State& s) {
  Unary<OurTan>(s, Angles());
}
void BM_TanHost(benchmark::State& s) {
  Unary<HostTan>(s, Angles());
}
void BM_AtanOurs(benchmark::State& s) {
  Unary<OurAtan>(s, Ratios());
}
void BM_AtanHost(benchmark::State& s) {
  Unary<HostAtan>(s, Ratios());
}
// Components of both signs reach all four quadrants.
void BM_Atan2Ours(benchmark::State& s) {
  Binary<OurAtan2>(s, Components(), Components());
}
void BM_Atan2Host(benchmark::State& s) {
  Binary<HostAtan2>(s, Components(), Components());
}
void BM_PowHalfOurs(benchmark::State& s) {
  Unary<OurRoot>(s, Squares());
}
void BM_PowHalfHost(benchmark::State& s) {
  Unary<HostRoot>(s, Squares());
}
void BM_PowOurs(benchmark::State& s) {
  Binary<OurPow>(s, Ratios(), Angles());
}
void BM_PowHost(benchmark::State& s) {
  Binary<HostPow>(s, Ratios(), Angles());
}

// Registered in pairs, so that ours and the host's stand next to each other in the results.
BENCHMARK(BM_SinOurs);
BENCHMARK(BM_SinHost);
BENCHMARK(BM_CosOurs);
BENCHMARK(BM_CosHost);
BENCHMARK(BM_TanOurs);
BENCHMARK(BM_TanHost);
BENCHMARK(BM_AtanOurs);
BENCHMARK(BM_AtanHost);
BENCHMARK(BM_Atan2Ours);
BENCHMARK(BM_Atan2Host);
BENCHMARK(BM_PowHalfOurs);
BENCHMARK(BM_PowHalfHost);
BENCHMARK(BM_PowOurs);
BENCHMARK(BM_PowHost);

}  // namespace
