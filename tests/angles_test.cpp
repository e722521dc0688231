// The common geometry: normalisers, polar conversions and the arcsine, in single precision.
#include "model/angles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvane {
namespace {

// Floats near Pi lie about 2.4e-7 apart, so this allows some eight steps of rounding.
constexpr float kTol = 2e-6f;

// One input angle and the result expected for it, both in radians; the two normaliser suites share
// it.
struct AngleCase {
  float in;
  float out;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AngleCase for a failure to show the angles.
void PrintTo(const AngleCase& c, std::ostream* os) {
  *os << c.in << " to " << c.out;
}

class NormaliseAngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(NormaliseAngleTest, FoldsIntoHalfTurnEitherSide) {
  EXPECT_NEAR(NormaliseAngle(GetParam().in), GetParam().out, kTol);
}

// Whole turns are added or taken away: 1.5 Pi less 2 Pi gives -0.5 Pi. Odd multiples of Pi land on
// the end with their own sign, so 7 Pi gives Pi but -3 Pi gives -Pi.
INSTANTIATE_TEST_SUITE_P(Cases, NormaliseAngleTest,
                         ::testing::Values(AngleCase{1.5f * kPi, -0.5f * kPi},
                                           AngleCase{-1.5f * kPi, 0.5f * kPi},
                                           AngleCase{2 * kPi, 0}, AngleCase{kPi, kPi},
                                           AngleCase{-kPi, -kPi}, AngleCase{-3 * kPi, -kPi},
                                           AngleCase{0.25f * kPi, 0.25f * kPi},
                                           AngleCase{-2.25f * kPi, -0.25f * kPi},
                                           AngleCase{7 * kPi, kPi}, AngleCase{0, 0}));

TEST(NormaliseAngle, KeepsExactHalfTurnsAsTheyAre) {
  // Pi stays Pi and -Pi stays -Pi: neither is folded over to the other side.
  EXPECT_EQ(NormaliseAngle(kPi), kPi);
  EXPECT_EQ(NormaliseAngle(-kPi), -kPi);
  // Doubling a float is exact, so taking one turn away must leave exactly zero.
  EXPECT_EQ(NormaliseAngle(2 * kPi), 0.0f);
}

class NormaliseAnglePositiveTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(NormaliseAnglePositiveTest, FoldsIntoOneTurnAboveZero) {
  // Results here reach 2 Pi, where floats lie twice as far apart as near Pi, hence twice the
  // tolerance.
  EXPECT_NEAR(NormaliseAnglePositive(GetParam().in), GetParam().out, 4e-6f);
}

// The range leaves out zero and includes the full turn: 0, 2 Pi and -2 Pi must all give 2 Pi.
INSTANTIATE_TEST_SUITE_P(Cases, NormaliseAnglePositiveTest,
                         ::testing::Values(AngleCase{0, 2 * kPi},
                                           AngleCase{-0.5f * kPi, 1.5f * kPi},
                                           AngleCase{2 * kPi, 2 * kPi},
                                           AngleCase{2.5f * kPi, 0.5f * kPi},
                                           AngleCase{-2 * kPi, 2 * kPi}, AngleCase{kPi, kPi}));

// Only whole turns go, so -1.5 Pi stays as it is, where NormaliseAngle would make it 0.5 Pi.
TEST(ReduceAngle, KeepsTheSignOfTheInput) {
  EXPECT_NEAR(ReduceAngle(2.5f * kPi), 0.5f * kPi, kTol);
  EXPECT_NEAR(ReduceAngle(-2.5f * kPi), -0.5f * kPi, kTol);
  EXPECT_NEAR(ReduceAngle(-1.5f * kPi), -1.5f * kPi, kTol);
  EXPECT_EQ(ReduceAngle(4 * kPi), 0.0f);
}

struct PolarCase {
  float x;
  float y;
  float radius;
  float angle;
};
void PrintTo(const PolarCase& c, std::ostream* os) {
  *os << "(" << c.x << ", " << c.y << ")";
}

class VectorToPolarTest : public ::testing::TestWithParam<PolarCase> {};

TEST_P(VectorToPolarTest, GivesLengthAndDirection) {
  const Polar p = VectorToPolar(GetParam().x, GetParam().y);
  EXPECT_NEAR(p.radius, GetParam().radius, 1e-5f);
  EXPECT_NEAR(p.angle, GetParam().angle, kTol);
}

INSTANTIATE_TEST_SUITE_P(Cases, VectorToPolarTest,
                         ::testing::Values(PolarCase{0, 0, 0, 0}, PolarCase{0, -5, 5, -0.5f * kPi},
                                           PolarCase{0, 5, 5, 0.5f * kPi}, PolarCase{-3, 0, 3, kPi},
                                           PolarCase{3, 0, 3, 0},
                                           PolarCase{-1, -1, std::sqrt(2.0f), -0.75f * kPi},
                                           PolarCase{-1, 1, std::sqrt(2.0f), 0.75f * kPi},
                                           PolarCase{1, -1, std::sqrt(2.0f), -0.25f * kPi},
                                           PolarCase{3, 4, 5, std::atan(4.0f / 3.0f)}));

TEST(PolarToVector, NegativeRadiusPointsTheOtherWay) {
  const Vector ahead = PolarToVector(2, 0.25f * kPi);
  const Vector astern = PolarToVector(-2, 0.25f * kPi);
  EXPECT_NEAR(ahead.x, std::sqrt(2.0f), 1e-6f);
  EXPECT_NEAR(ahead.y, std::sqrt(2.0f), 1e-6f);
  // Changing the radius's sign changes only the sign of each product, so these match exactly.
  EXPECT_EQ(astern.x, -ahead.x);
  EXPECT_EQ(astern.y, -ahead.y);
}

TEST(PolarToVector, RoundTripsThroughVectorToPolar) {
  // Each angle lies between -Pi and Pi; one outside would come back whole turns away and fail.
  for (float angle : {-3.0f, -1.0f, 0.5f, 2.0f, 3.1f}) {
    const Vector v = PolarToVector(7, angle);
    const Polar p = VectorToPolar(v.x, v.y);
    EXPECT_NEAR(p.radius, 7, 1e-5f) << angle;
    EXPECT_NEAR(p.angle, angle, 1e-5f) << angle;
  }
}

// The ends of the domain, 1 and -1, need exact results, while values between them may differ by
// rounding.
TEST(ArcSine, GivesTheAngleOfASine) {
  EXPECT_EQ(ArcSine(1), 0.5f * kPi);  // exactly, not near
  EXPECT_EQ(ArcSine(-1), -0.5f * kPi);
  EXPECT_EQ(ArcSine(0), 0.0f);
  EXPECT_NEAR(ArcSine(0.5f), kPi / 6, kTol);
  EXPECT_NEAR(ArcSine(-0.9f), std::asin(-0.9f), kTol);
}

}  // namespace
}  // namespace kelvane
