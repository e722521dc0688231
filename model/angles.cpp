#include "model/angles.h"

#include <cmath>

#include "platform/elementary.h"
#include "platform/numbers.h"

namespace kelvane {

float ReduceAngle(float a) {
  float turns = (0.5f * a) / kPi;
  const float sign = Sign(turns);
  turns = std::fabs(turns);
  turns = turns - std::floor(turns);  // the fraction of a turn left over
  return (sign * 2.0f) * turns * kPi;
}

float NormaliseAngle(float a) {
  float w = ReduceAngle(a);
  if (std::fabs(w) > kPi) {
    // Go the short way round: an angle beyond half a turn becomes the negative of what is left.
    w = -(2.0f * kPi - std::fabs(w)) * Sign(w);
  }
  return w;
}

float NormaliseAnglePositive(float a) {
  float w = ReduceAngle(a);
  if (w <= 0) w = 2.0f * kPi + w;  // a whole turn stays a whole turn, never 0
  return w;
}

Vector PolarToVector(float radius, float angle) {
  const SineCosine v = SinCos(angle);
  return {v.cosine * radius, v.sine * radius};
}

Polar VectorToPolar(float x, float y) {
  Polar p;
  p.radius = std::sqrt(x * x + y * y);
  if (x == 0) {
    p.angle = Sign(y) * kPi * 0.5f;
    return p;
  }
  if (y == 0) {
    p.angle = x < 0 ? kPi : 0.0f;
    return p;
  }
  const float t = Atan(std::fabs(y / x));
  if (x > 0 && y > 0) {
    p.angle = t;
  } else if (x < 0 && y < 0) {
    p.angle = t + (-kPi);
  } else if (x > 0) {
    p.angle = -t;
  } else {
    p.angle = kPi - t;
  }
  return p;
}

float ArcSine(float x) {
  // At +-1 the root would be 0: it is made 1 instead, and the missing quarter added back.
  const float b = std::fabs(x) == 1.0f ? -1.0f : 0.0f;
  return Atan(x / std::sqrt((1.0f - x * x) - b)) - kPi * b * x * 0.25f;
}

}  // namespace kelvane
