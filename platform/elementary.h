// The virtual PC's own elementary functions: sine, cosine, tangent, arctangent and power.
//
// The host's maths libraries differ in the last bits of these functions, so a race sailed with
// them would not be the same race on every build. These are computed from plain IEEE double
// arithmetic only (our own argument reduction and polynomials, nothing fused), so they give the
// same bits wherever the program runs. The single-precision ones are evaluated in double and
// rounded once to float: within one unit in the last place of the exact value, and almost
// always the correctly rounded one. Like the host's, they take signed zeros, infinities and NaN.
//
// The double-precision ones serve the virtual PC's own drawing (arcs of a few turns): they are
// accurate to a few units in the last place of a double there.
#pragma once

namespace kelvane {

float Sin(float x);
float Cos(float x);
// Sine and cosine of one angle with its reduction done once: the very bits of Sin(x) and Cos(x).
struct SineCosine {
  float sine;
  float cosine;
};
SineCosine SinCos(float x);
float Tan(float x);
float Atan(float x);
float Atan2(float y, float x);
// Whole exponents up to 64 are repeated multiplication and an exponent of 0.5 is the square
// root, both as exact as the host's; other exponents go through a logarithm and an exponential.
float Pow(float x, float y);

double Sin(double x);
double Cos(double x);
struct SineCosineDouble {
  double sine;
  double cosine;
};
SineCosineDouble SinCos(double x);
double Atan2(double y, double x);
// Not given in double: a double passed to them is refused rather than narrowed.
double Tan(double x) = delete;
double Atan(double x) = delete;
double Pow(double x, double y) = delete;

}  // namespace kelvane
