// The common geometry of the race: angle normalisers, polar conversions and an arcsine, all in
// single precision from the stored Pi (3.1415927f).
#pragma once

namespace kelvane {

inline constexpr float kPi = 3.1415927f;

// Signed remainder of `a` modulo 2 Pi, carrying the sign of `a`; 0 for whole turns.
float ReduceAngle(float a);
// Into [-Pi, Pi]; exactly Pi and -Pi are kept.
float NormaliseAngle(float a);
// Into (0, 2 Pi]; 0 becomes 2 Pi.
float NormaliseAnglePositive(float a);

struct Vector {
  float x = 0;  // pointBX
  float y = 0;  // pointBY, the upward component
};
struct Polar {
  float radius = 0;  // polarRadius
  float angle = 0;   // polarAngle, in (-Pi, Pi]
};

Vector PolarToVector(float radius, float angle);
Polar VectorToPolar(float x, float y);
// For |x| <= 1: the angle in [-Pi/2, Pi/2] whose sine is x (exactly +-Pi/2 at +-1).
float ArcSine(float x);

}  // namespace kelvane
