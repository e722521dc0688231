// The game's icon: a yacht under main and jib, in thin white lines on black like the race
// screen. One drawing gives the desktop icons, their SVG and the window's own icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvane {

struct IconPoint {
  double x, y;  // in a 64 by 64 box, y downward
};

// One polyline of the outline, drawn as straight lines from point to point. Details (keel,
// waves) are left out of the smallest icons, where they would only blur the hull.
struct IconLine {
  std::vector<IconPoint> points;
  bool detail = false;
};

const std::vector<IconLine>& YachtOutline();

// The smallest icon that shows the details.
constexpr int kIconDetailSize = 32;

// The icon as size*size pixels, row by row, 1 white and 0 black. Lines are one pixel wide up
// to 64 pixels and thicken with the size above.
std::vector<uint8_t> DrawYachtIcon(int size);

// The same drawing as an SVG document of the given pixel size.
std::string YachtIconSvg(int size);

}  // namespace kelvane
