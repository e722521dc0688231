// Numbers written and read as the old machine does, and the random generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/number_format.h"
#include "platform/platform_error.h"
#include "platform/random.h"

namespace kelvane {
namespace {

struct TextCase {
  float value;
  const char* text;
};

TEST(NumberText, WritesSinglesAsTheOldMachine) {
  const TextCase cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {25000.0f, " 25000"},
      {-17500.0f, "-17500"},
      {12.5f, " 12.5"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {0.1f, " .1"},
      {0.001f, " .001"},
      {2.388889f, " 2.388889"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {141.0f, " 141"},
      {-3.0f, "-3"},
      {1.0f, " 1"},
      {60.0f, " 60"},
      {-9999999.0f, "-9999999"},
      {1000000.0f, " 1000000"},
      {1e6f + 0.5f, " 1000001"},  // seven digits: the half rounds away from zero
      // Beyond 7 places: E notation.
      {1e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {-2.5e9f, "-2.5E+09"},
      {1.5e-8f, " 1.5E-08"},
      {1e-7f, " .0000001"},
      {1.0f / 3000.0f, " 3.333333E-04"},
      {3.4028235e38f, " 3.402823E+38"},
      {-1e-20f, "-1E-20"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << "value " << c.value;
  }
}

// A value exactly half-way between two 7-digit numbers rounds away from zero, as the old
// machine's printer does, never to the even one.
TEST(NumberText, ExactHalvesAtTheLastDigitRoundAwayFromZero) {
  const TextCase cases[] = {
      {1000000.5f, " 1000001"},
      {-1000000.5f, "-1000001"},
      {1000002.5f, " 1000003"},
      {1234.5625f, " 1234.563"},           // 1234.5625 is a sum of powers of two
      {9999999.5f, " 1E+07"},              // the carry runs through every digit
      {12345685.0f, " 1.234569E+07"},      // a half at the 7th digit of E notation
      {-0.00012345675f, "-1.234567E-04"},  // as a single just below the half: nearest
      {1000000.4f, " 1000000"},
      {1000000.6f, " 1000001"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << "value " << c.value;
  }
  EXPECT_EQ(FormatNumber("#######", 1000000.5), "1000001");
  EXPECT_EQ(FormatNumber("+####.###", -1234.5625), "-1234.563");
  EXPECT_EQ(FormatNumber("####.##", 1234.5625), "1234.56");  // one rounding, on 1234.563
}

// The helm console shows the rudder as the second character of NumberText(16 * angle / Pi):
// float noise in the angle must not leak into the digit.
TEST(NumberText, RudderDigitSurvivesFloatNoise) {
  const float pi = 3.1415927f;
  for (int step = -4; step <= 4; ++step) {
    const float angle = static_cast<float>(step) * (pi * 0.0625f);
    const std::string text = NumberText(16.0f * angle / pi);
    ASSERT_EQ(text.size(), 2u) << text;
    EXPECT_EQ(text[1], static_cast<char>('0' + (step < 0 ? -step : step))) << text;
  }
}

struct FormatCase {
  const char* format;
  double value;
  const char* text;
};

TEST(FormatNumber, DigitPositionsSignAndRounding) {
  const FormatCase cases[] = {
      // The helm console's speed and wind readings and the tension digit.
      {"+##.#", 0.0, " +0.0"},
      {"+##.#", 5.25, " +5.3"},
      {"+##.#", 12.34f, "+12.3"},
      {"+##.#", -3.96f, " -4.0"},
      {"+##.#", -12.34f, "-12.3"},
      {"##.#", 17.26f, "17.3"},
      {"##.#", 0.0, " 0.0"},
      {"#", 5.0, "5"},
      {"#", 9.0, "9"},
      {"#", 0.4999, "0"},
      {"#", 0.5, "1"},
      {"###", 7.0, "  7"},
      // Halves go away from zero, on the digits the single shows (0.35f is 0.3499999940...).
      {"##.#", 2.25, " 2.3"},
      {"##.#", -2.25, "-2.3"},
      {"##.#", 0.35f, " 0.4"},
      {"##.#", 9.95f, "10.0"},
      {"+##.#", 0.05, " +0.1"},            // the first digit itself is the one rounded on
      {".#", 0.004, ".0"},                 // every digit lies past the rounding place
      {"##.#", 9999999.5, "%10000000.0"},  // the carry runs past the seventh digit
      // Without "+" a minus sign takes a digit position.
      {"##.#", -5.5, "-5.5"},
      {"##", -9.0, "-9"},
      // A value that rounds to zero shows no minus sign.
      {"##.#", -0.04, " 0.0"},
      {"+##.#", -0.04, " +0.0"},
      // No positions before the point: no leading 0.
      {".##", 0.5, ".50"},
      // Too wide: "%" and the value with all its digits, the format's places kept.
      {"#", 9.5, "%10"},
      {"#", -1.0, "%-1"},
      {"##.#", 123.45f, "%123.5"},
      {"##.#", 99.96f, "%100.0"},
      {"##.#", -12.3, "%-12.3"},
      {"+##.#", 123.4, "%+123.4"},
      {"+##.#", -100.0, "%-100.0"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.format, c.value), c.text)
        << "format \"" << c.format << "\" value " << c.value;
  }
}

TEST(FormatNumber, MalformedFormatIsAnError) {
  for (const char* format : {"", "+", ".", "abc", "#x", "##.#.#", "#+"}) {
    EXPECT_THROW(FormatNumber(format, 1.0), PlatformError) << "format \"" << format << "\"";
  }
}

struct ValueCase {
  const char* text;
  float value;
};

TEST(NumericValue, LongestLeadingNumber) {
  const ValueCase cases[] = {
      {"12.5", 12.5f},
      {"-0.5", -0.5f},
      {"1e3", 1000.0f},
      {"1E+2", 100.0f},
      {"3.5e-2", 0.035f},
      {" 7x", 7.0f},
      {"  -70000", -70000.0f},
      {"100000", 100000.0f},
      {"+5", 5.0f},
      {".5", 0.5f},
      {"-.5", -0.5f},
      {"07", 7.0f},
      {"12 34", 12.0f},
      {"1.2.3", 1.2f},
      // An exponent without digits is not part of the number.
      {"1E", 1.0f},
      {"1e-", 1.0f},
      {"2.5ex", 2.5f},
      // Texts that do not begin with a number.
      {"x", 0.0f},
      {"", 0.0f},
      {"   ", 0.0f},
      {"-", 0.0f},
      {".", 0.0f},
      {"+.", 0.0f},
      {"e5", 0.0f},
      {"inf", 0.0f},
      {"nan", 0.0f},
      {"x12", 0.0f},
      {"0x10", 0.0f},
      // Beyond the range of a single: the largest single of that sign.
      {"1E40", FLT_MAX},
      {"-1E40", -FLT_MAX},
      {"99999999999999999999999999999999999999999999999999", FLT_MAX},
      {"1e99999", FLT_MAX},
      {"-1e99999", -FLT_MAX},
      {"1e-99999", 0.0f},
  };
  for (const ValueCase& c : cases) {
    EXPECT_EQ(NumericValue(c.text), static_cast<double>(c.value)) << "text \"" << c.text << "\"";
  }
}

TEST(NumericValue, ResultIsASingle) {
  // 0.1 typed is the single nearest 0.1, as every real of the game is.
  EXPECT_EQ(NumericValue("0.1"), static_cast<double>(0.1f));
  EXPECT_EQ(static_cast<float>(NumericValue("3.4028235E38")), FLT_MAX);
}

// --- Random generator ---

std::vector<float> Draws(RandomGenerator& r, int n) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(r.Next());
  return v;
}

TEST(RandomGenerator, SeedRestartsTheSequence) {
  RandomGenerator a;
  a.Seed(1234);
  const std::vector<float> first = Draws(a, 50);
  Draws(a, 17);
  a.Seed(1234);
  EXPECT_EQ(Draws(a, 50), first);

  RandomGenerator b;
  b.Seed(1234);
  EXPECT_EQ(Draws(b, 50), first);
}

TEST(RandomGenerator, EverySeedHasItsOwnSequence) {
  std::set<std::pair<float, float>> starts;
  RandomGenerator r;
  for (int seed = -32768; seed <= 32767; ++seed) {
    r.Seed(seed);
    const float x = r.Next();
    const float y = r.Next();
    EXPECT_TRUE(starts.insert({x, y}).second) << "seed " << seed << " repeats another seed";
  }
}

TEST(RandomGenerator, DrawsAre24BitFractionsBelowOne) {
  RandomGenerator r;
  for (int seed : {-32768, -1, 0, 1, 60, 141, 32767}) {
    r.Seed(seed);
    for (int i = 0; i < 20000; ++i) {
      const float v = r.Next();
      ASSERT_GE(v, 0.0f);
      ASSERT_LT(v, 1.0f);
      const float scaled = v * 16777216.0f;
      ASSERT_EQ(scaled, static_cast<float>(static_cast<uint32_t>(scaled)));
    }
  }
}

TEST(RandomGenerator, DrawsSpreadEvenly) {
  RandomGenerator r;
  r.Seed(0);
  constexpr int kDraws = 200000;
  int buckets[20] = {};
  int pairs[4][4] = {};  // successive draws, to catch a sequence that climbs or alternates
  double sum = 0;
  float last = r.Next();
  for (int i = 0; i < kDraws; ++i) {
    const float v = r.Next();
    sum += v;
    ++buckets[static_cast<int>(v * 20)];
    ++pairs[static_cast<int>(last * 4)][static_cast<int>(v * 4)];
    last = v;
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
  for (int count : buckets) EXPECT_NEAR(count, kDraws / 20, kDraws / 20 * 0.05);
  for (auto& row : pairs) {
    for (int count : row) EXPECT_NEAR(count, kDraws / 16, kDraws / 16 * 0.05);
  }
}

// Neighbouring seeds must not start one or a few steps along the same sequence, or races
// with seeds 5 and 6 would look alike.
TEST(RandomGenerator, NeighbouringSeedsAreNotShiftedCopies) {
  RandomGenerator r;
  for (int seed = -50; seed < 50; ++seed) {
    r.Seed(seed);
    const std::vector<float> run = Draws(r, 100);
    r.Seed(seed + 1);
    const float start = r.Next();
    EXPECT_EQ(std::count(run.begin(), run.end(), start), 0) << "seeds " << seed << ", " << seed + 1;
  }
}

}  // namespace
}  // namespace kelvane
