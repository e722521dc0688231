// Rounding and whole-number arithmetic shared by the whole program.
//
// Whole-number codes are kept in reals. Before a remainder or an integer division they are
// rounded to the nearest integer, halves away from zero; the division then truncates toward
// zero, so -1 MOD 10 is -1. Every real that becomes a pixel, a colour or a text column is
// rounded the same way.
#pragma once

#include <cmath>
#include <cstdint>

namespace kelvane {

// Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3). Worked out inline, as
// std::round would give it: below 2^52 the fraction a whole part leaves is exact, and from
// there on every double is already whole.
inline double RoundHalfAway(double v) {
  constexpr double kAllWhole = 4503599627370496.0;  // 2^52
  if (!(std::fabs(v) < kAllWhole)) return v;
  const double whole = static_cast<double>(static_cast<int64_t>(v));
  const double fraction = v - whole;
  if (fraction >= 0.5) return whole + 1.0;
  if (fraction <= -0.5) return whole - 1.0;
  return whole == 0.0 ? std::copysign(0.0, v) : whole;
}
inline long RoundNearest(double v) {
  return static_cast<long>(RoundHalfAway(v));
}
inline int RoundToInt(double v) {
  return static_cast<int>(RoundHalfAway(v));
}

// The whole part of a value: rounded down.
inline long WholePart(double v) {
  return static_cast<long>(std::floor(v));
}

// v \ d and v MOD d on rounded operands; both truncate toward zero.
inline long IntDiv(double v, double d) {
  return RoundNearest(v) / RoundNearest(d);
}
inline long Mod(double v, double d) {
  return RoundNearest(v) % RoundNearest(d);
}

// Sign as -1, 0 or +1 (the sign of 0 is 0).
inline float Sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

}  // namespace kelvane
