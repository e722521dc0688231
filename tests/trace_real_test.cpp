// The trace's reals: the same text as printf's "%.9g", a zero written 0, a value that is not
// finite written null.
#include "flow/trace_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kelvane {
namespace {

std::string Written(float v) {
  char text[kTraceRealMax];
  return std::string(text, WriteTraceReal(text, v));
}

float FromBits(std::uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

struct Case {
  float value;
  const char* text;
};

// The switch between fixed and exponent forms, trailing zeros, rounding that carries into a
// new digit, ties broken to even, whole numbers, and the values beyond ordinary arithmetic.
TEST(TraceReal, WritesTheseValuesSo) {
  const Case cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {1.0f, "1"},
      {-1.5f, "-1.5"},
      {0.1f, "0.100000001"},
      {3.14159274f, "3.14159274"},
      {123456789.0f, "123456792"},
      {100000000.0f, "100000000"},
      {999999999.0f, "1e+09"},
      {1e9f, "1e+09"},
      {1234567890.0f, "1.23456794e+09"},
      {0.0001f, "9.99999975e-05"},
      {0.00012f, "0.000119999997"},
      {1e-5f, "9.99999975e-06"},
      {16777216.0f, "16777216"},
      {16777217.5f, "16777218"},
      {0.5f, "0.5"},
      {-1000.0f, "-1000"},
      {1234567.125f, "1234567.12"},  // a tie, to the even digit
      {1234567.375f, "1234567.38"},
      {0.99999994f, "0.99999994"},
      {999999936.0f, "999999936"},  // the largest whole number below the exponent form
      {-16777215.0f, "-16777215"},
      {1.23456788f, "1.23456788"},          // eight digits after the point
      {0.000100000005f, "0.000100000005"},  // the smallest of the fixed form
      {-0.000999999931f, "-0.000999999931"},
      {9.99999902e-05f, "9.99999902e-05"},  // the largest below it
      {3.0e15f, "3.00000003e+15"},
      {std::numeric_limits<float>::max(), "3.40282347e+38"},
      {std::numeric_limits<float>::min(), "1.17549435e-38"},
      {-std::numeric_limits<float>::min(), "-1.17549435e-38"},
      {std::numeric_limits<float>::denorm_min(), "1.40129846e-45"},
      {std::numeric_limits<float>::infinity(), "null"},
      {-std::numeric_limits<float>::infinity(), "null"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.value), c.text) << c.text;
}

// Over a spread of every kind of float, of both signs, and every float near a power of ten
// (where the decimal exponent steps and the writer changes its ways) or near 2^23 and 2^24
// (where whole numbers begin and end being exact): the same text as printf.
TEST(TraceReal, WritesWhatPrintfWrites) {
  int differ = 0;
  auto compare = [&differ](std::uint32_t bits) {
    const float v = FromBits(bits);
    if (!std::isfinite(v) || v == 0) return;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.9g", static_cast<double>(v));
    const std::string written = Written(v);
    if (written != expected && ++differ <= 10) {
      ADD_FAILURE() << "bits " << bits << ": " << written << " against " << expected;
    }
  };
  for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 4093) {
    compare(static_cast<std::uint32_t>(bits));
  }
  std::vector<float> steps = {8388608.0f, 16777216.0f};
  for (int p = -45; p <= 38; ++p) steps.push_back(std::pow(10.0f, static_cast<float>(p)));
  constexpr std::uint32_t kNear = 2000;  // floats on either side
  for (const float step : steps) {
    std::uint32_t bits;
    std::memcpy(&bits, &step, sizeof bits);
    const std::uint32_t from = bits > kNear ? bits - kNear : 0;
    for (std::uint32_t b = from; b <= bits + kNear; ++b) {
      compare(b);
      compare(b | 0x80000000u);
    }
  }
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace kelvane
