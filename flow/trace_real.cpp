#include "flow/trace_real.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kelvane {

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr int kDigits = 9;
constexpr std::uint32_t kLowest = 100000000;   // the smallest nine-digit significand
constexpr std::uint32_t kBeyond = 1000000000;  // one past the largest

// 10^k for k = 0..38, exact (10^38 < 2^128).
constexpr U128 PowerOfTen(int k) {
  U128 p = 1;
  for (int i = 0; i < k; ++i) p *= 10;
  return p;
}

struct PowerTable {
  U128 p[39];
  constexpr PowerTable() : p() {
    for (int k = 0; k < 39; ++k) p[k] = PowerOfTen(k);
  }
};
constexpr PowerTable kPowers;

// The largest power of ten that still multiplies a significand (below 2^24) within 128 bits.
constexpr int kMostScale = 31;

// The same within 64 bits, and those powers as 64-bit numbers.
constexpr int kMostScale64 = 12;
struct PowerTable64 {
  std::uint64_t p[kMostScale64 + 1];
  constexpr PowerTable64() : p() {
    for (int k = 0; k <= kMostScale64; ++k) p[k] = static_cast<std::uint64_t>(PowerOfTen(k));
  }
};
constexpr PowerTable64 kPowers64;

// floor(x * 10^k) and whether the rest is below, at or above one half, for x = m * 2^e
// (m < 2^24); false when the exact value does not fit the arithmetic here.
struct Scaled {
  U128 whole = 0;
  int half = 0;  // -1 the rest is below a half, 0 exactly a half, +1 above
};

bool Scale(std::uint32_t m, int e, int k, Scaled& s) {
  // Most reals (a fraction, 10^-4 and more) need only 64 bits: 2^24 * 10^12 < 2^64.
  if (k >= 0 && k <= kMostScale64 && e < 0 && e > -64) {
    const std::uint64_t n = std::uint64_t{m} * kPowers64.p[k];
    const int shift = -e;
    const std::uint64_t whole = n >> shift;
    const std::uint64_t rest = n & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    s.whole = whole;
    s.half = rest < half ? -1 : rest == half ? 0 : 1;
    return true;
  }
  if (k >= 0) {
    if (k > kMostScale) return false;
    const U128 n = static_cast<U128>(m) * kPowers.p[k];
    if (e >= 0) {
      if (e > 127 - 24 - 4 * k) return false;  // n << e must fit: 10^k < 2^(4k)
      s.whole = n << e;
      s.half = -1;
      return true;
    }
    const int shift = -e;
    if (shift >= 128) return false;
    s.whole = n >> shift;
    const U128 rest = n - (s.whole << shift);
    const U128 half = static_cast<U128>(1) << (shift - 1);
    s.half = rest < half ? -1 : rest == half ? 0 : 1;
    return true;
  }
  // Only values of 10^9 and more come here; they are whole numbers (e > 0).
  if (e < 0 || -k > 38 || e > 127 - 24) return false;
  const U128 n = static_cast<U128>(m) << e;
  const U128 d = kPowers.p[-k];
  s.whole = n / d;
  const U128 rest = n - s.whole * d;
  const U128 twice = rest * 2;  // rest < d < 2^127
  s.half = twice < d ? -1 : twice == d ? 0 : 1;
  return true;
}

// The nine-digit significand of x = m * 2^e rounded to nearest, ties to even, and its
// decimal exponent: x ~ digits * 10^(exponent - 8). False when out of reach.
bool Significand(std::uint32_t m, int e, std::uint32_t& digits, int& exponent) {
  // log10(2) ~ 0.30103: a first guess at the exponent from the binary one, then corrected.
  const int bits = 32 - __builtin_clz(m);
  int x = ((e + bits - 1) * 78913) >> 18;
  for (int tries = 0; tries < 3; ++tries) {
    Scaled s;
    if (!Scale(m, e, kDigits - 1 - x, s)) return false;
    if (s.whole < kLowest) {
      --x;
      continue;
    }
    if (s.whole >= kBeyond) {
      ++x;
      continue;
    }
    auto d = static_cast<std::uint32_t>(s.whole);
    if (s.half > 0 || (s.half == 0 && (d & 1) != 0)) ++d;
    if (d == kBeyond) {
      d = kLowest;
      ++x;
    }
    digits = d;
    exponent = x;
    return true;
  }
  return false;
}

// "00" to "99", two chars a number.
struct PairTable {
  char c[200];
  constexpr PairTable() : c() {
    for (int i = 0; i < 100; ++i) {
      c[2 * i] = static_cast<char>('0' + i / 10);
      c[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr PairTable kPairs;

void WritePair(char* out, std::uint32_t n) {
  std::memcpy(out, kPairs.c + 2 * n, 2);
}

// The nine digits of d (10^8 <= d < 10^9) at out, two at a time after the first.
void WriteNine(char* out, std::uint32_t d) {
  const std::uint32_t first = d / 100000000;
  const std::uint32_t rest = d - first * 100000000;
  const std::uint32_t high = rest / 10000;
  const std::uint32_t low = rest - high * 10000;
  out[0] = static_cast<char>('0' + first);
  WritePair(out + 1, high / 100);
  WritePair(out + 3, high % 100);
  WritePair(out + 5, low / 100);
  WritePair(out + 7, low % 100);
}

// How many of the nine digits at digits are kept: trailing zeros are dropped.
int Used(const char* digits) {
  int used = kDigits;
  while (used > 1 && digits[used - 1] == '0') --used;
  return used;
}

}  // namespace

char* WriteTraceReal(char* out, float v) {
  if (!std::isfinite(v)) {
    std::memcpy(out, "null", 4);
    return out + 4;
  }
  if (v == 0) {
    *out = '0';
    return out + 1;
  }
  // A whole number of nine digits or fewer is written as its digits, as printf does.
  if (std::fabs(v) < 1e9f) {
    const auto whole = static_cast<std::int32_t>(v);
    if (static_cast<float>(whole) == v) return std::to_chars(out, out + kTraceRealMax, whole).ptr;
  }
  std::uint32_t bitsOf;
  std::memcpy(&bitsOf, &v, sizeof bitsOf);
  const std::uint32_t biased = (bitsOf >> 23) & 0xff;
  std::uint32_t m = bitsOf & 0x7fffff;
  int e;
  if (biased == 0) {
    e = -149;  // subnormal
  } else {
    m |= 0x800000;
    e = static_cast<int>(biased) - 150;
  }
  std::uint32_t d = 0;
  int x = 0;
  if (!Significand(m, e, d, x)) {
    // Beyond the reach of the arithmetic above: printf itself.
    const int n = std::snprintf(out, kTraceRealMax, "%.*g", kDigits, static_cast<double>(v));
    return out + n;
  }
  if ((bitsOf >> 31) != 0) *out++ = '-';
  if (x >= -4 && x < kDigits) {
    if (x < 0) {
      // "0." and as many zeros as the exponent asks for before the digits.
      std::memcpy(out, "0.000", 5);
      char* digits = out + 1 - x;
      WriteNine(digits, d);
      return digits + Used(digits);
    }
    WriteNine(out, d);
    const int used = Used(out);
    const int whole = x + 1;
    if (used <= whole) return out + whole;  // the digits up to the point, zeros included
    // The point goes in after the whole part, the fraction's digits (8 at most) one further.
    char fraction[8];
    std::memcpy(fraction, out + whole, sizeof fraction);
    out[whole] = '.';
    std::memcpy(out + whole + 1, fraction, sizeof fraction);
    return out + used + 1;
  }
  WriteNine(out + 1, d);
  const int used = Used(out + 1);
  out[0] = out[1];
  if (used > 1) {
    out[1] = '.';
    out += used + 1;
  } else {
    out += 1;
  }
  *out++ = 'e';
  *out++ = x < 0 ? '-' : '+';
  WritePair(out, static_cast<std::uint32_t>(x < 0 ? -x : x));  // 45 at most
  return out + 2;
}

}  // namespace kelvane
