// The pixels of a straight line between two pixels, as the screen lights them: Bresenham's
// walk, always from the left end (the upper one of an upright line), so that a line drawn
// backwards (as when a figure is erased) lights exactly the same pixels. Both ends are drawn.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kelvane {

// Calls visit(x, y, place) for every pixel of the line, in the order walked, where place is
// y * `width` + x, the pixel's place in a screen of that width (a caller uses what it needs).
template <typename Visit>
void WalkLine(long x1, long y1, long x2, long y2, long width, Visit&& visit) {
  if (x1 > x2 || (x1 == x2 && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long dx = x2 - x1, dy = -std::labs(y2 - y1);
  const long sy = y1 < y2 ? 1 : -1;
  long place = y1 * width + x1;
  long err = dx + dy;
  for (long n = std::max(dx, -dy); n > 0; --n) {  // one step per pixel along the longer axis
    visit(x1, y1, place);
    const long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ++x1;
      ++place;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
      place += sy * width;
    }
  }
  visit(x2, y2, place);
}

}  // namespace kelvane
