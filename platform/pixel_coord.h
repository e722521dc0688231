// Turning a real coordinate into a pixel position, and checking a colour of the graphics screen.
#pragma once

#include <cmath>
#include <string>

#include "platform/numbers.h"
#include "platform/platform_error.h"

namespace kelvane {

// The nearest pixel (halves away from zero). Values far off the screen are held at a billion
// pixels, which clips the same way and keeps the arithmetic whole; a value that is not a
// number at all is refused.
[[noreturn]] inline void RefuseNotANumberCoordinate() {
  throw IllegalFunctionCall("a coordinate that is not a number");
}
inline long PixelCoord(double v) {
  constexpr double kFar = 1e9;
  if (std::fabs(v) <= kFar) [[likely]] {
    // Well inside the range where a double's fraction is exact: halves away from zero.
    const long whole = static_cast<long>(v);
    if (static_cast<double>(whole) == v) return whole;  // as most coordinates the game draws at are
    const double fraction = v - static_cast<double>(whole);
    return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
  }
  if (std::isnan(v)) RefuseNotANumberCoordinate();
  return v < 0 ? -static_cast<long>(kFar) : static_cast<long>(kFar);
}

// The graphics screen has the colours 0 (black) and 1 (white); any other is refused.
[[noreturn, gnu::noinline, gnu::cold]] inline void RefuseGraphicsColour(int colour,
                                                                        const char* service) {
  throw IllegalFunctionCall(std::string(service) + " colour " + std::to_string(colour));
}
inline int GraphicsColour(int colour, const char* service) {
  if (colour != 0 && colour != 1) [[unlikely]] {
    RefuseGraphicsColour(colour, service);
  }
  return colour;
}

}  // namespace kelvane
