// The rudder's nine settings, whole multiples of Pi/16 from -Pi/4 (hard over to the left) to
// Pi/4 (hard over to the right), and the one step between them that the keyboard's commands,
// the computer skipper and the right-of-way manoeuvres all take.
#pragma once

#include <algorithm>
#include <cmath>

#include "model/angles.h"

namespace kelvane {

inline constexpr float kRudderHardOver = kPi * 0.25f;

// The setting one step of Pi/16 to the right (`step` +1) or the left (-1) of the step the
// rudder is on, before any limit: it may lie beyond hard over.
inline float RudderStepped(float rudder, float step) {
  return (std::floor(16 * rudder / kPi) + step) * kPi * 0.0625f;
}

// A rudder setting held within hard over on either side.
inline float WithinHardOver(float rudder) {
  return std::clamp(rudder, -kRudderHardOver, kRudderHardOver);
}

}  // namespace kelvane
