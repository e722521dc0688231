// Rounding to whole numbers and to seven significant digits, worked out without the C
// library's rounding and printing, against answers from that library.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/number_format.h"
#include "platform/numbers.h"
#include "platform/pixel_coord.h"

namespace kelvane {
namespace {

double Bits(uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TEST(RoundNearest, MatchesRoundingHalvesAwayFromZero) {
  const double cases[] = {0.0,
                          -0.0,
                          0.5,
                          -0.5,
                          1.5,
                          2.5,
                          -2.5,
                          0.49999999999999994,  // the largest double below a half
                          -0.49999999999999994,
                          4503599627370495.5,  // the last halves, just below 2^52
                          -4503599627370495.5,
                          4503599627370496.0,
                          9007199254740993.0,
                          1e15 + 0.5,
                          123456.49999999999,
                          639.5,
                          199.5,
                          -1e9,
                          1e18,
                          std::nextafter(0.5, 1.0),
                          std::nextafter(1.5, 0.0),
                          Bits(1),  // the smallest subnormal
                          DBL_MIN};
  for (double v : cases) {
    EXPECT_EQ(RoundNearest(v), static_cast<long>(std::round(v))) << v;
    EXPECT_EQ(std::signbit(RoundHalfAway(v)), std::signbit(std::round(v))) << v;
  }
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> wide(-1e7, 1e7);
  for (int i = 0; i < 200000; ++i) {
    // Every other value a half or a quarter step, where rounding has to choose.
    double v = wide(rng);
    if (i % 2 == 0) v = std::floor(v) + (i % 4 == 0 ? 0.5 : 0.25);
    ASSERT_EQ(RoundNearest(v), static_cast<long>(std::round(v))) << v;
    ASSERT_EQ(PixelCoord(v), static_cast<long>(std::round(v))) << v;
    ASSERT_EQ(RoundToInt(static_cast<float>(v)),
              static_cast<int>(std::round(static_cast<float>(v))))
        << v;
  }
}

TEST(PixelCoord, RoundsHoldsFarValuesAndRefusesNotANumber) {
  for (double v : {319.5, -0.5, 0.49999999999999994, -0.49999999999999994, 999999999.5,
                   -999999999.5, 2.5, -2.5, 0.0, -0.0}) {
    EXPECT_EQ(PixelCoord(v), static_cast<long>(std::round(v))) << v;
  }
  EXPECT_EQ(PixelCoord(319.5), 320);
  EXPECT_EQ(PixelCoord(-0.5), -1);
  EXPECT_EQ(PixelCoord(1e9), 1000000000L);
  EXPECT_EQ(PixelCoord(5e20), 1000000000L);
  EXPECT_EQ(PixelCoord(-std::numeric_limits<double>::infinity()), -1000000000L);
  EXPECT_THROW(PixelCoord(std::nan("")), PlatformError);
}

// The seven digits a single is written with: those of its exact value, rounded halves away
// from zero. The C library prints a single's exact decimal expansion when given room enough.
std::string Reference(float v) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%.170e", std::fabs(static_cast<double>(v)));
  std::string exact = std::string(1, buffer[0]) + std::string(buffer + 2, 170);
  std::string digits = exact.substr(0, 7);
  if (exact[7] >= '5') {
    int i = 6;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
      digits[static_cast<std::size_t>(i--)] = '0';
    }
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      digits = "1" + digits.substr(0, 6);
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return digits;
}

TEST(NumberText, DigitsAreTheValueCorrectlyRounded) {
  // Halves at the seventh digit, which go away from zero; the edges of whole-number working.
  std::vector<float> values = {1234567.5f, 1234568.5f,  9999999.5f, 999999.94f, 0.5f,
                               1e-5f,      9.99999e-6f, 1e7f,       9999999.0f, 8388607.5f,
                               0.1f,       2.5e-5f,     6.5087986f};
  std::mt19937 rng(11);
  for (int i = 0; i < 100000; ++i) {
    // Any finite single at all, from the subnormals to the largest, and as many from the
    // range where the game's own numbers lie.
    float v;
    uint32_t bits = static_cast<uint32_t>(rng());
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
    values.push_back(std::ldexp(1.0f + static_cast<float>(rng() % (1u << 23)) / (1u << 23),
                                static_cast<int>(rng() % 41) - 17));
  }
  for (float v : values) {
    if (!std::isfinite(v) || v == 0.0f) continue;
    std::string text = NumberText(v);
    std::string digits;
    for (char c : text) {
      if (c == 'E') break;
      if (c >= '0' && c <= '9') digits += c;
    }
    // Plain digits may start or end with zeros the E form would not show.
    digits.erase(0, digits.find_first_not_of('0'));
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    ASSERT_EQ(digits, Reference(v)) << text;
  }
}

}  // namespace
}  // namespace kelvane
