// Turning a real coordinate into a pixel position, and checking a colour of the graphics screen.
#pragma once

#include <cmath>
#include <string>

#include "screen/platform/numbers.h"
#include "screen/platform/platform_error.h"

namespace kelvane {

// The nearest pixel (halves away from zero). Values far off the screen are held at a billion
// pixels, which clips the same way and keeps the arithmetic whole; a value that is not a
// number at all is refused.
inline long PixelCoord(double v) {
  if (std::isnan(v)) throw IllegalFunctionCall("a coordinate that is not a number");
  constexpr double kFar = 1e9;
  return RoundNearest(v < -kFar ? -kFar : (v > kFar ? kFar : v));
}

// The graphics screen has the colours 0 (black) and 1 (white); any other is refused.
inline int GraphicsColour(int colour, const char* service) {
  if (colour != 0 && colour != 1) {
    throw IllegalFunctionCall(std::string(service) + " colour " + std::to_string(colour));
  }
  return colour;
}

}  // namespace kelvane
