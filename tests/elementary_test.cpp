// The virtual PC's own elementary functions against the host's maths library, over the angles,
// ratios and lengths the game feeds them and the awkward values around them.
#include "platform/elementary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kHalfPi = 1.5707963267948966;

// Floats in order as whole numbers, so that neighbours differ by one.
std::int64_t Ordered(float f) {
  const std::int32_t i = std::bit_cast<std::int32_t>(f);
  return i < 0 ? -static_cast<std::int64_t>(i & 0x7fffffff) : i;
}

// Units in the last place between two results; NaN only matches NaN, and a zero only the zero
// of the same sign.
std::int64_t UnitsApart(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : 1 << 30;
  if (a == 0 && b == 0) return std::signbit(a) == std::signbit(b) ? 0 : 1 << 30;
  return std::llabs(Ordered(a) - Ordered(b));
}

std::string Show(float f) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a (%.9g)", f, f);
  return buf;
}

// Angles: the game's range on a fine grid and at random, whole and half multiples of pi/2 and
// their neighbours, large angles up to the largest float, tiny ones, signed zeros, infinities
// and NaN.
std::vector<float> Angles() {
  std::vector<float> a = {0.0f,     -0.0f,        kInf,     -kInf,    kNaN,    FLT_MIN,
                          -FLT_MIN, FLT_TRUE_MIN, FLT_MAX,  -FLT_MAX, 1e-30f,  1e-8f,
                          1e5f,     1e10f,        1e20f,    1e30f,    0x1p22f, 0x1p22f - 0.5f,
                          0x1p23f,  0x1p24f,      3.141593f};
  for (int i = -200000; i <= 200000; ++i) a.push_back(i * 0.0001f * 3.14159265f);
  for (int k = -2000; k <= 2000; ++k) {
    const float m = static_cast<float>(k * kHalfPi);
    a.push_back(m);
    a.push_back(std::nextafter(m, kInf));
    a.push_back(std::nextafter(m, -kInf));
    a.push_back(static_cast<float>((k + 0.5) * kHalfPi));
  }
  std::mt19937 random(8);
  std::uniform_real_distribution<float> small(-20.0f, 20.0f);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    a.push_back(small(random));
    a.push_back(std::bit_cast<float>(bits(random)));  // any float at all, huge ones included
  }
  for (int e = -149; e <= 127; ++e) {
    a.push_back(std::ldexp(1.0f, e));
    a.push_back(-std::ldexp(1.3f, e));
  }
  return a;
}

struct Tally {
  long cases = 0, equal = 0, equalToRounded = 0;
};

// Within one unit of the host's single-precision function always, and usually equal (the host's
// own are not always the nearest float: glibc's tanf and atan2f miss it most often); equal to
// the host's double-precision function rounded once to float, the nearest float but for the
// rarest double rounding, nearly always.
Tally Compare(const char* name, const std::vector<float>& args, float (*ours)(float),
              float (*host)(float), double (*hostDouble)(double)) {
  Tally t;
  for (float x : args) {
    const float o = ours(x), h = host(x);
    const std::int64_t apart = UnitsApart(o, h);
    ++t.cases;
    if (apart == 0) ++t.equal;
    if (UnitsApart(o, static_cast<float>(hostDouble(x))) == 0) ++t.equalToRounded;
    if (apart > 1) {
      ADD_FAILURE() << name << "(" << Show(x) << ") = " << Show(o) << ", host " << Show(h);
      break;
    }
  }
  std::printf("%s: %ld arguments, %.4f%% equal to the host's, %.4f%% to its double rounded\n", name,
              t.cases, 100.0 * t.equal / t.cases, 100.0 * t.equalToRounded / t.cases);
  return t;
}

TEST(Elementary, TrigonometryAgreesWithTheHost) {
  const std::vector<float> angles = Angles();
  using F = float (*)(float);
  using D = double (*)(double);
  const struct {
    const char* name;
    F ours, host;
    D hostDouble;
  } functions[] = {
      {"Sin", kelvane::Sin, static_cast<F>(std::sin), static_cast<D>(std::sin)},
      {"Cos", kelvane::Cos, static_cast<F>(std::cos), static_cast<D>(std::cos)},
      {"Tan", kelvane::Tan, static_cast<F>(std::tan), static_cast<D>(std::tan)},
  };
  for (const auto& f : functions) {
    const Tally t = Compare(f.name, angles, f.ours, f.host, f.hostDouble);
    EXPECT_GE(t.equal, t.cases * 0.95) << f.name;
    EXPECT_GE(t.equalToRounded, t.cases * 0.9999) << f.name;
  }
}

TEST(Elementary, ArctangentAgreesWithTheHost) {
  // Ratios of course distances (as VectorToPolar and ArcSine form them), and everything else.
  std::vector<float> ratios = {0.0f,    -0.0f, kInf,  -kInf,   kNaN,       FLT_MIN,    FLT_TRUE_MIN,
                               FLT_MAX, 1.0f,  -1.0f, 0.0625f, 0.4142135f, 2.4142136f, 16.0f};
  for (int y = -640; y <= 640; y += 3) {
    for (int x = 1; x <= 400; x += 7) ratios.push_back(static_cast<float>(y) / x);
  }
  std::mt19937 random(3);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    const float s = unit(random);
    ratios.push_back(s / std::sqrt(1.0f - s * s));
    ratios.push_back(std::bit_cast<float>(bits(random)));
  }
  for (int k = 0; k <= 64; ++k) {
    const float c = k / 8.0f;  // the edges of the table of arctangents
    for (float v : {c, std::nextafter(c, 0.0f), std::nextafter(c, kInf), 1 / c, -c}) {
      ratios.push_back(v);
    }
  }
  using F = float (*)(float);
  using D = double (*)(double);
  const Tally t =
      Compare("Atan", ratios, kelvane::Atan, static_cast<F>(std::atan), static_cast<D>(std::atan));
  EXPECT_GE(t.equal, t.cases * 0.95);
  EXPECT_GE(t.equalToRounded, t.cases * 0.9999);
}

TEST(Elementary, ArctangentOfTwoAgreesWithTheHost) {
  const float awkward[] = {0.0f,          -0.0f,   kInf,     -kInf, kNaN,  1.0f,   -1.0f, FLT_MIN,
                           -FLT_TRUE_MIN, FLT_MAX, -FLT_MAX, 3.0f,  -7.5f, 1e-20f, 1e20f};
  std::vector<std::pair<float, float>> pairs;
  for (float y : awkward) {
    for (float x : awkward) pairs.push_back({y, x});
  }
  for (int y = -400; y <= 400; y += 5) {
    for (int x = -640; x <= 640; x += 9) pairs.push_back({y * 1.01f, x * 0.99f});
  }
  std::mt19937 random(5);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 100000; ++i) {
    pairs.push_back({std::bit_cast<float>(bits(random)), std::bit_cast<float>(bits(random))});
  }
  long equal = 0, equalToRounded = 0;
  for (auto [y, x] : pairs) {
    const float o = kelvane::Atan2(y, x), h = std::atan2(y, x);
    const std::int64_t apart = UnitsApart(o, h);
    if (apart == 0) ++equal;
    const float rounded = static_cast<float>(std::atan2(static_cast<double>(y), x));
    if (UnitsApart(o, rounded) == 0) ++equalToRounded;
    ASSERT_LE(apart, 1) << "Atan2(" << Show(y) << ", " << Show(x) << ") = " << Show(o) << ", host "
                        << Show(h);
  }
  std::printf("Atan2: %zu pairs, %.4f%% equal to the host's, %.4f%% to its double rounded\n",
              pairs.size(), 100.0 * equal / pairs.size(), 100.0 * equalToRounded / pairs.size());
  EXPECT_GE(equal, pairs.size() * 0.7);
  EXPECT_GE(equalToRounded, pairs.size() * 0.9999);
}

TEST(Elementary, PowerAgreesWithTheHost) {
  std::vector<std::pair<float, float>> pairs;
  // The course map's lengths: squared distances to the power one half.
  for (int i = 0; i <= 100000; ++i) pairs.push_back({i * 5.77f, 0.5f});
  // Whole powers, positive and negative bases.
  const float bases[] = {0.0f,  -0.0f, 1.0f,  -1.0f,   2.0f, -2.0f, 0.5f, 1.0001f, -3.7f,
                         10.0f, 1e-3f, 1e10f, -1e-20f, kInf, -kInf, kNaN, FLT_MAX, FLT_TRUE_MIN};
  for (float b : bases) {
    for (int n = -70; n <= 70; ++n) pairs.push_back({b, static_cast<float>(n)});
    for (float y : {0.5f, -0.5f, 1.5f, 2.5f, -2.5f, 0x1p24f, 0x1p24f + 2, 1e30f, -1e30f, kInf,
                    -kInf, kNaN, 0.3333f}) {
      pairs.push_back({b, y});
    }
  }
  std::mt19937 random(7);
  std::uniform_real_distribution<float> base(0.0f, 50.0f), exponent(-20.0f, 20.0f);
  for (int i = 0; i < 100000; ++i) pairs.push_back({base(random), exponent(random)});
  long equal = 0, equalToRounded = 0;
  for (auto [x, y] : pairs) {
    const float o = kelvane::Pow(x, y), h = std::pow(x, y);
    const std::int64_t apart = UnitsApart(o, h);
    if (apart == 0) ++equal;
    const float rounded = static_cast<float>(std::pow(static_cast<double>(x), y));
    if (UnitsApart(o, rounded) == 0) ++equalToRounded;
    ASSERT_LE(apart, 1) << "Pow(" << Show(x) << ", " << Show(y) << ") = " << Show(o) << ", host "
                        << Show(h);
    if (y == 0.5f && x >= 0) {
      EXPECT_EQ(o, std::sqrt(x)) << Show(x);  // exactly the root
    }
  }
  std::printf("Pow: %zu pairs, %.4f%% equal to the host's, %.4f%% to its double rounded\n",
              pairs.size(), 100.0 * equal / pairs.size(), 100.0 * equalToRounded / pairs.size());
  EXPECT_GE(equal, pairs.size() * 0.99);
  EXPECT_GE(equalToRounded, pairs.size() * 0.9999);
}

// The values the standard C library fixes exactly, which the game's geometry leans on: signed
// zeros kept, the quarter turns of atan2, the powers of zero, one and infinity.
TEST(Elementary, ExactValuesOfTheStandardLibrary) {
  const float halfPi = static_cast<float>(kHalfPi), pi = static_cast<float>(2 * kHalfPi);
  const struct {
    const char* what;
    float got, want;
  } cases[] = {
      {"Sin(0)", kelvane::Sin(0.0f), 0.0f},
      {"Sin(-0)", kelvane::Sin(-0.0f), -0.0f},
      {"Sin(inf)", kelvane::Sin(kInf), kNaN},
      {"Sin(NaN)", kelvane::Sin(kNaN), kNaN},
      {"Cos(0)", kelvane::Cos(0.0f), 1.0f},
      {"Cos(-0)", kelvane::Cos(-0.0f), 1.0f},
      {"Cos(-inf)", kelvane::Cos(-kInf), kNaN},
      {"Tan(-0)", kelvane::Tan(-0.0f), -0.0f},
      {"Tan(inf)", kelvane::Tan(kInf), kNaN},
      {"Atan(-0)", kelvane::Atan(-0.0f), -0.0f},
      {"Atan(inf)", kelvane::Atan(kInf), halfPi},
      {"Atan(-inf)", kelvane::Atan(-kInf), -halfPi},
      {"Atan(1)", kelvane::Atan(1.0f), static_cast<float>(kHalfPi / 2)},
      {"Atan(NaN)", kelvane::Atan(kNaN), kNaN},
      {"Atan2(0, 0)", kelvane::Atan2(0.0f, 0.0f), 0.0f},
      {"Atan2(-0, 0)", kelvane::Atan2(-0.0f, 0.0f), -0.0f},
      {"Atan2(0, -0)", kelvane::Atan2(0.0f, -0.0f), pi},
      {"Atan2(-0, -0)", kelvane::Atan2(-0.0f, -0.0f), -pi},
      {"Atan2(0, -1)", kelvane::Atan2(0.0f, -1.0f), pi},
      {"Atan2(-0, -1)", kelvane::Atan2(-0.0f, -1.0f), -pi},
      {"Atan2(1, 0)", kelvane::Atan2(1.0f, 0.0f), halfPi},
      {"Atan2(-1, -0)", kelvane::Atan2(-1.0f, -0.0f), -halfPi},
      {"Atan2(1, inf)", kelvane::Atan2(1.0f, kInf), 0.0f},
      {"Atan2(-1, -inf)", kelvane::Atan2(-1.0f, -kInf), -pi},
      {"Atan2(inf, inf)", kelvane::Atan2(kInf, kInf), static_cast<float>(kHalfPi / 2)},
      {"Atan2(-inf, -inf)", kelvane::Atan2(-kInf, -kInf), static_cast<float>(-1.5 * kHalfPi)},
      {"Atan2(inf, -5)", kelvane::Atan2(kInf, -5.0f), halfPi},
      {"Atan2(NaN, 1)", kelvane::Atan2(kNaN, 1.0f), kNaN},
      {"Atan2(1, NaN)", kelvane::Atan2(1.0f, kNaN), kNaN},
      {"Pow(NaN, 0)", kelvane::Pow(kNaN, 0.0f), 1.0f},
      {"Pow(1, NaN)", kelvane::Pow(1.0f, kNaN), 1.0f},
      {"Pow(-1, inf)", kelvane::Pow(-1.0f, kInf), 1.0f},
      {"Pow(-0, -3)", kelvane::Pow(-0.0f, -3.0f), -kInf},
      {"Pow(-0, -2)", kelvane::Pow(-0.0f, -2.0f), kInf},
      {"Pow(-0, 3)", kelvane::Pow(-0.0f, 3.0f), -0.0f},
      {"Pow(-0, 0.5)", kelvane::Pow(-0.0f, 0.5f), 0.0f},
      {"Pow(-inf, 3)", kelvane::Pow(-kInf, 3.0f), -kInf},
      {"Pow(-inf, -3)", kelvane::Pow(-kInf, -3.0f), -0.0f},
      {"Pow(-inf, 0.5)", kelvane::Pow(-kInf, 0.5f), kInf},
      {"Pow(0.5, inf)", kelvane::Pow(0.5f, kInf), 0.0f},
      {"Pow(0.5, -inf)", kelvane::Pow(0.5f, -kInf), kInf},
      {"Pow(-2, 0.5)", kelvane::Pow(-2.0f, 0.5f), kNaN},
      {"Pow(-2, 3)", kelvane::Pow(-2.0f, 3.0f), -8.0f},
      {"Pow(-2, 2^24 + 2)", kelvane::Pow(-2.0f, 0x1p24f + 2), kInf},
      {"Pow(3, -2)", kelvane::Pow(3.0f, -2.0f), 1.0f / 9.0f},
      {"Pow(7, 2)", kelvane::Pow(7.0f, 2.0f), 49.0f},
      {"Pow(2, 0.5)", kelvane::Pow(2.0f, 0.5f), std::sqrt(2.0f)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnitsApart(c.got, c.want), 0) << c.what << " = " << Show(c.got);
  }
}

// The double-precision ones draw the virtual PC's arcs: a few units of a double's last place
// from the host over a few turns, and the same exact values.
TEST(Elementary, DoublePrecisionForArcs) {
  double worst = 0;
  for (int i = -30000; i <= 30000; ++i) {
    const double t = i * 0.000314159;
    for (const auto& [ours, host] :
         {std::pair{kelvane::Sin(t), std::sin(t)}, std::pair{kelvane::Cos(t), std::cos(t)},
          std::pair{kelvane::Atan2(t, 1.5 - t), std::atan2(t, 1.5 - t)},
          std::pair{kelvane::Atan2(-t, t - 0.5), std::atan2(-t, t - 0.5)}}) {
      const double scale = std::max(std::fabs(host), 1e-300);
      worst = std::max(worst, std::fabs(ours - host) / scale);
    }
  }
  EXPECT_LT(worst, 8 * DBL_EPSILON);
  EXPECT_EQ(kelvane::Sin(0.0), 0.0);
  EXPECT_TRUE(std::signbit(kelvane::Sin(-0.0)));
  EXPECT_EQ(kelvane::Cos(0.0), 1.0);
  EXPECT_TRUE(std::isnan(kelvane::Cos(HUGE_VAL)));
  EXPECT_EQ(kelvane::Atan2(-0.0, -1.0), -2 * kHalfPi);
  EXPECT_EQ(kelvane::Atan2(1.0, 0.0), kHalfPi);
  EXPECT_LT(std::fabs(kelvane::Sin(1e7) - std::sin(1e7)), 1e-6);  // far out, still close
}

}  // namespace

namespace {

bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// SinCos must give the very bits of Sin and Cos taken one at a time (signed zeros and NaN
// included), or a race drawn with it would differ by a pixel. Every float has been checked
// offline; here the awkward angles and every 257th float of the whole range.
TEST(Elementary, SineAndCosineTogetherAreTheSameBitsAsApart) {
  std::vector<float> angles = Angles();
  for (std::uint64_t u = 0; u < (std::uint64_t{1} << 32); u += 257)
    angles.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(u)));
  long differing = 0;
  for (float x : angles) {
    const kelvane::SineCosine both = kelvane::SinCos(x);
    if (!SameBits(both.sine, kelvane::Sin(x)) || !SameBits(both.cosine, kelvane::Cos(x))) {
      if (++differing < 5) ADD_FAILURE() << "SinCos(" << Show(x) << ")";
    }
  }
  EXPECT_EQ(differing, 0);

  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> turns(-40.0, 40.0);
  for (int i = 0; i < 2000000; ++i) {
    const double t = i % 2 ? turns(random) : std::bit_cast<double>(random());
    const kelvane::SineCosineDouble both = kelvane::SinCos(t);
    ASSERT_TRUE(SameBits(both.sine, kelvane::Sin(t)) && SameBits(both.cosine, kelvane::Cos(t)))
        << "SinCos(" << t << ")";
  }
  for (double t : {0.0, -0.0, HUGE_VAL, -HUGE_VAL, std::nan(""), 1e7, 0x1p22}) {
    const kelvane::SineCosineDouble both = kelvane::SinCos(t);
    EXPECT_TRUE(SameBits(both.sine, kelvane::Sin(t)) && SameBits(both.cosine, kelvane::Cos(t)))
        << t;
  }
}

// The race asks for the same angles over and over and SinCos keeps its latest results: asked
// again, in any order and with more angles than it keeps, every angle must still get its own
// bits, never those of another angle that was kept in its place.
TEST(Elementary, SineAndCosineAskedAgainAreTheSameBits) {
  std::vector<float> angles;
  for (int i = 1; i <= 1500; ++i) {
    angles.push_back(i * 0.0037f);
    angles.push_back(-i * 0.0037f);
    angles.push_back(std::bit_cast<float>(0x40000000u + static_cast<std::uint32_t>(i)));
  }
  std::mt19937 random(7);
  long differing = 0;
  for (int round = 0; round < 20; ++round) {
    std::shuffle(angles.begin(), angles.end(), random);
    // Each angle twice in a row (kept by the first ask), then the whole set again.
    for (float x : angles) {
      for (int ask = 0; ask < 2; ++ask) {
        const kelvane::SineCosine both = kelvane::SinCos(x);
        if (!SameBits(both.sine, kelvane::Sin(x)) || !SameBits(both.cosine, kelvane::Cos(x))) {
          if (++differing < 5) ADD_FAILURE() << "SinCos(" << Show(x) << ") asked again";
        }
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
