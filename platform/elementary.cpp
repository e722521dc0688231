// Sine, cosine, tangent, arctangent and power from plain IEEE double arithmetic.
//
// Every constant below was worked out once with arbitrary-precision arithmetic (bc) and is
// written in hexadecimal so that it reads back as exactly the same double everywhere.
// Polynomials are short truncated series on small reduced intervals; their truncation error is
// given next to each one, relative to the result.
#include "platform/elementary.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kelvane {
namespace {

constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kOneOverLn2 = 0x1.71547652b82fep+0;
// pi/2 in three pieces: the first two have so few bits (31 and 28) that a whole number of
// quarter turns below 2^22 times either is exact.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611ap-34;
constexpr double kHalfPi3 = 0x1.898cc51701b84p-64;
// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to a whole number, to nearest.
constexpr double kRoundingShift = 0x1.8p52;
// Below this, a float angle is reduced with the pieces of pi/2; from here on, exactly.
constexpr double kLargeAngle = 0x1p22;

// The bits of 2/pi after the binary point, 32 to a word, after one word of zeros (the bits
// before the point) so that a window may start a little before the point.
constexpr std::uint32_t kTwoOverPiBits[] = {
    0x00000000, 0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041,
    0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C};

// arctan(k/8) for k = 0..8.
constexpr double kAtanOfEighths[] = {
    0.0,
    0x1.fd5ba9aac2f6ep-4,
    0x1.f5b75f92c80ddp-3,
    0x1.6f61941e4def1p-2,
    0x1.dac670561bb4fp-2,
    0x1.1e00babdefeb4p-1,
    0x1.4978fa3269ee1p-1,
    0x1.700a7c5784634p-1,
    0x1.921fb54442d18p-1,
};

double RoundToWhole(double v) {
  return (v + kRoundingShift) - kRoundingShift;
}

// An angle as a whole number of quarter turns (only its last two bits kept) and what is left,
// in [-pi/4, pi/4].
struct Reduced {
  double rest;
  unsigned quarter;
};

// |x| below 2^22: x - k pi/2 with k pi/2 in three pieces. The first subtraction is exact; the
// others lose less than 2^-52 of the result, and no float of this range lies nearer than 2^-28
// to a multiple of pi/2 (a search of them all: 2^-27.8, at 252.9), so the rest keeps all the
// bits a float needs.
inline Reduced ReduceWithPieces(double x) {
  const double k = RoundToWhole(x * kTwoOverPi);
  const double rest = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  return {rest, static_cast<unsigned>(static_cast<std::int64_t>(k)) & 3u};
}

// 64 bits of 2/pi from bit `start` of kTwoOverPiBits (bit 0 the top bit of its first word).
std::uint64_t TwoOverPiWindow(int start) {
  const int word = start / 32, shift = start % 32;
  const std::uint64_t top = (std::uint64_t{kTwoOverPiBits[word]} << 32) | kTwoOverPiBits[word + 1];
  if (shift == 0) return top;
  return (top << shift) | (kTwoOverPiBits[word + 2] >> (32 - shift));
}

// A finite float of 2^22 or more, reduced exactly: |x| = m 2^e with m a 24-bit whole number, and
// x 2/pi modulo 4 is m times the 128 bits of 2/pi that start at weight 2^(1-e), taken modulo
// 2^128. The bits left out weigh less than 2^-100 of a quarter turn.
[[gnu::noinline]] Reduced ReduceExactly(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);  // (std::bit_cast is missing from some builds' libraries)
  const std::uint64_t m = (bits & 0x7fffffu) | 0x800000u;
  const int e = static_cast<int>((bits >> 23) & 0xffu) - 150;  // 2^22 and up: e >= -1
  // Bit i after the point of 2/pi (i from 1) is bit i + 31 of the table; the window starts at
  // i = e - 1.
  const std::uint64_t hi = TwoOverPiWindow(e + 30), lo = TwoOverPiWindow(e + 94);
  const std::uint64_t w[4] = {hi >> 32, hi & 0xffffffffu, lo >> 32, lo & 0xffffffffu};
  std::uint64_t p[4];
  std::uint64_t carry = 0;
  for (int i = 3; i >= 0; --i) {
    const std::uint64_t t = m * w[i] + carry;
    p[i] = t & 0xffffffffu;
    carry = t >> 32;
  }
  // p holds x 2/pi modulo 4 in units of 2^-126: two bits of quarter turns, then the fraction.
  unsigned quarter = static_cast<unsigned>(p[0] >> 30);
  std::uint64_t fracHi = ((p[0] & 0x3fffffffu) << 32) | p[1];  // 62 bits
  std::uint64_t fracLo = (p[2] << 32) | p[3];                  // 64 bits
  double sign = 1.0;
  if (fracHi >> 61) {  // half a quarter turn or more: go to the next one and come back
    ++quarter;
    sign = -1.0;
    fracLo = ~fracLo + 1;
    fracHi = (~fracHi + (fracLo == 0 ? 1 : 0)) & ((std::uint64_t{1} << 62) - 1);
  }
  const double fraction =
      static_cast<double>(fracHi) * 0x1p-62 + static_cast<double>(fracLo) * 0x1p-126;
  Reduced r{sign * fraction * kHalfPi, quarter & 3u};
  if (bits >> 31) r = {-r.rest, (4u - r.quarter) & 3u};
  return r;
}

inline Reduced ReduceFloat(float x) {
  if (std::fabs(x) < kLargeAngle) return ReduceWithPieces(x);
  return ReduceExactly(x);
}

// On [-pi/4, pi/4]. Sine to r^15 (left out: under 2^-54), cosine to r^16 (under 2^-58).
inline double SineOfRest(double r) {
  constexpr double s1 = -1.0 / 6, s2 = 1.0 / 120, s3 = -1.0 / 5040, s4 = 1.0 / 362880,
                   s5 = -1.0 / 39916800, s6 = 1.0 / 6227020800, s7 = -1.0 / 1307674368000;
  const double z = r * r;
  return r + r * z * (s1 + z * (s2 + z * (s3 + z * (s4 + z * (s5 + z * (s6 + z * s7))))));
}

inline double CosineOfRest(double r) {
  constexpr double c1 = -1.0 / 2, c2 = 1.0 / 24, c3 = -1.0 / 720, c4 = 1.0 / 40320,
                   c5 = -1.0 / 3628800, c6 = 1.0 / 479001600, c7 = -1.0 / 87178291200,
                   c8 = 1.0 / 20922789888000;
  const double z = r * r;
  return 1.0 + z * (c1 + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * (c6 + z * (c7 + z * c8)))))));
}

// Both series are worked out and one chosen, which costs less than a branch the processor
// cannot foresee.
inline double SineOfReduced(Reduced a) {
  const double s = SineOfRest(a.rest), c = CosineOfRest(a.rest);
  const double v = (a.quarter & 1u) ? c : s;
  return (a.quarter & 2u) ? -v : v;
}

inline double CosineOfReduced(Reduced a) {
  return SineOfReduced({a.rest, (a.quarter + 1) & 3u});
}

// Both at once from the same two series: each picked exactly as the two above pick it.
inline SineCosineDouble SineAndCosineOfReduced(Reduced a) {
  const double s = SineOfRest(a.rest), c = CosineOfRest(a.rest);
  const double sv = (a.quarter & 1u) ? c : s;
  const double cv = ((a.quarter + 1) & 1u) ? c : s;
  return {((a.quarter & 2u) ? -sv : sv), ((((a.quarter + 1) & 3u) & 2u) ? -cv : cv)};
}

// arctan of t in [0, 1]: arctan(k/8) plus the arctangent of u = (t - k/8) / (1 + t k/8), with
// |u| <= 1/16, to u^11 (left out: under 2^-51).
inline double ArctanToOne(double t) {
  constexpr double a1 = -1.0 / 3, a2 = 1.0 / 5, a3 = -1.0 / 7, a4 = 1.0 / 9, a5 = -1.0 / 11;
  // t is never negative, so adding a half and truncating rounds it to the nearest eighth.
  const int k = static_cast<int>(t * 8 + 0.5);  // NOLINT(bugprone-incorrect-roundings)
  const double c = k * 0.125;
  const double u = (t - c) / (1.0 + t * c);
  const double z = u * u;
  return kAtanOfEighths[k] + (u + u * z * (a1 + z * (a2 + z * (a3 + z * (a4 + z * a5)))));
}

// arctan of num/den for 0 <= num, den, not both 0 nor either infinite: an angle in [0, pi/2].
inline double ArctanOfRatio(double num, double den) {
  if (num <= den) return ArctanToOne(num / den);
  return kHalfPi - ArctanToOne(den / num);
}

// atan2 for finite values or infinities, NaN given back.
double Arctan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ay = std::fabs(y), ax = std::fabs(x);
  double a;
  if (std::isinf(ay) || std::isinf(ax)) {
    if (std::isinf(ay) && std::isinf(ax)) {
      a = kQuarterPi;
    } else {
      a = std::isinf(ay) ? kHalfPi : 0.0;
    }
  } else if (ay == 0) {
    a = 0;
  } else {
    a = ArctanOfRatio(ay, ax);
  }
  if (std::signbit(x)) a = kPi - a;  // -0 counts as the negative side, as in atan2
  return std::signbit(y) ? -a : a;
}

// 2^w, for w where a float result is neither 0 nor infinite, and beyond.
double TwoToThe(double w) {
  if (w > 129) return std::numeric_limits<double>::infinity();
  if (w < -160) return 0.0;
  const double k = RoundToWhole(w);
  const double g = (w - k) * kLn2;  // |g| <= ln(2)/2; exp(g) to g^12 (left out: under 2^-52)
  constexpr double e2 = 1.0 / 2, e3 = 1.0 / 6, e4 = 1.0 / 24, e5 = 1.0 / 120, e6 = 1.0 / 720,
                   e7 = 1.0 / 5040, e8 = 1.0 / 40320, e9 = 1.0 / 362880, e10 = 1.0 / 3628800,
                   e11 = 1.0 / 39916800, e12 = 1.0 / 479001600;
  double ex = e12;
  ex = e11 + g * ex;
  ex = e10 + g * ex;
  ex = e9 + g * ex;
  ex = e8 + g * ex;
  ex = e7 + g * ex;
  ex = e6 + g * ex;
  ex = e5 + g * ex;
  ex = e4 + g * ex;
  ex = e3 + g * ex;
  ex = e2 + g * ex;
  ex = 1.0 + g * ex;
  ex = 1.0 + g * ex;
  return std::ldexp(ex, static_cast<int>(k));  // exact: the result stays a normal double
}

// log2 of a positive finite v: e + log2(m) with m in [sqrt(1/2), sqrt(2)), and
// ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172, to s^17 (left out: under 2^-50).
double LogTwo(double v) {
  int e;
  double m = std::frexp(v, &e);  // exact: m in [1/2, 1)
  if (m < 0x1.6a09e667f3bcdp-1) {
    m *= 2;
    --e;
  }
  const double s = (m - 1.0) / (m + 1.0);
  const double z = s * s;
  constexpr double l1 = 1.0 / 3, l2 = 1.0 / 5, l3 = 1.0 / 7, l4 = 1.0 / 9, l5 = 1.0 / 11,
                   l6 = 1.0 / 13, l7 = 1.0 / 15, l8 = 1.0 / 17;
  const double ln =
      2 *
      (s + s * z * (l1 + z * (l2 + z * (l3 + z * (l4 + z * (l5 + z * (l6 + z * (l7 + z * l8))))))));
  return e + ln * kOneOverLn2;
}

// v^n for a whole n in [1, 64] by squaring and multiplying: at most 12 roundings.
double WholePower(double v, int n) {
  double result = 1.0;
  while (true) {
    if (n & 1) result *= v;
    n >>= 1;
    if (n == 0) return result;
    v *= v;
  }
}

SineCosine WorkOutSinCos(float x) {
  const SineCosineDouble v = SineAndCosineOfReduced(ReduceFloat(x));
  return {static_cast<float>(v.sine), static_cast<float>(v.cosine)};
}

// The race asks for the sine and cosine of the same angles pass after pass (a yacht's heading
// for its dynamics, its outline and its console, each figure erased with the angles it was
// drawn with), so the latest results are kept, each under the very bits of its angle: a kept
// result is the one worked out again. Zero and angles that are not finite never come here, so
// a slot of zero bits is an empty one. Each thread keeps its own. (The arcs of the virtual
// PC's drawing, in double, change their angles too often for keeping them to pay.)
class KeptSinCos {
 public:
  SineCosine Get(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // The slot: the top bits of a multiplicative hash.
    Kept& kept = kept_[(bits * 0x9E3779B1u) >> (32 - kSlotBits)];
    if (kept.bits == bits) return kept.result;
    return Keep(kept, bits, x);
  }

 private:
  static constexpr int kSlotBits = 8;
  struct Kept {
    std::uint32_t bits;
    SineCosine result;
  };
  // Out of line, so that finding a kept result costs no more than the look.
  [[gnu::noinline]] static SineCosine Keep(Kept& kept, std::uint32_t bits, float x) {
    kept = {bits, WorkOutSinCos(x)};
    return kept.result;
  }
  std::array<Kept, std::size_t{1} << kSlotBits> kept_{};
};

thread_local KeptSinCos keptSinCos;

}  // namespace

float Sin(float x) {
  if (x == 0) return x;  // keeps the sign of zero
  if (!std::isfinite(x)) return x - x;
  return static_cast<float>(SineOfReduced(ReduceFloat(x)));
}

float Cos(float x) {
  if (!std::isfinite(x)) return x - x;
  return static_cast<float>(CosineOfReduced(ReduceFloat(x)));
}

SineCosine SinCos(float x) {
  if (x == 0) return {x, 1.0f};
  if (!std::isfinite(x)) return {x - x, x - x};
  return keptSinCos.Get(x);
}

float Tan(float x) {
  if (x == 0) return x;
  if (!std::isfinite(x)) return x - x;
  const Reduced a = ReduceFloat(x);
  const double s = SineOfRest(a.rest), c = CosineOfRest(a.rest);
  return static_cast<float>((a.quarter & 1u) ? -c / s : s / c);
}

float Atan(float x) {
  if (std::isnan(x)) return x + x;
  const double t = std::fabs(x);
  const double a = std::isinf(t) ? kHalfPi : ArctanOfRatio(t, 1.0);
  return static_cast<float>(std::signbit(x) ? -a : a);
}

float Atan2(float y, float x) {
  return static_cast<float>(Arctan2(y, x));
}

float Pow(float x, float y) {
  if (y == 0 || x == 1) return 1.0f;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const float ay = std::fabs(y), ax = std::fabs(x);
  constexpr float inf = std::numeric_limits<float>::infinity();
  if (std::isinf(y)) {
    if (ax == 1) return 1.0f;
    return (ax < 1) == (y < 0) ? inf : 0.0f;
  }
  const bool whole = std::floor(ay) == ay;
  const bool odd = whole && ay < 0x1p24f && std::fmod(ay, 2.0f) == 1.0f;
  const bool negative = std::signbit(x) && odd;
  if (std::isinf(x) || ax == 0) {
    const bool large = std::isinf(x) ? y > 0 : y < 0;
    const float magnitude = large ? inf : 0.0f;
    return negative ? -magnitude : magnitude;
  }
  if (x < 0 && !whole) return std::numeric_limits<float>::quiet_NaN();
  double r;
  if (whole && ay <= 64) {
    r = WholePower(ax, static_cast<int>(ay));
    if (y < 0) r = 1.0 / r;
  } else if (y == 0.5f) {
    r = std::sqrt(static_cast<double>(ax));
  } else {
    r = TwoToThe(y * LogTwo(ax));
  }
  return static_cast<float>(negative ? -r : r);
}

double Sin(double x) {
  if (x == 0) return x;
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) >= kLargeAngle) x = std::fmod(x, 2 * kPi);  // exact, if far from pi's
  return SineOfReduced(ReduceWithPieces(x));
}

double Cos(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) >= kLargeAngle) x = std::fmod(x, 2 * kPi);
  return CosineOfReduced(ReduceWithPieces(x));
}

SineCosineDouble SinCos(double x) {
  if (x == 0) return {x, 1.0};
  if (!std::isfinite(x)) return {x - x, x - x};
  if (std::fabs(x) >= kLargeAngle) x = std::fmod(x, 2 * kPi);
  return SineAndCosineOfReduced(ReduceWithPieces(x));
}

double Atan2(double y, double x) {
  return Arctan2(y, x);
}

}  // namespace kelvane
