// The outlines of the ellipses a virtual PC has drawn lately, kept so that the same hull or
// mark drawn over and over is worked out once. Each virtual PC keeps its own, so nothing of one
// game's drawing outlives it.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace kelvane {

struct Offset {
  long dx, dy;
};

// The outline of one ellipse with the angles of its points, worked out when first asked for.
struct EllipseShape {
  double rx = -1, ry = -1;
  std::vector<Offset> points;
  std::vector<long> steps;      // each point as an offset in the screen's memory
  long reachX = 0, reachY = 0;  // how far the points reach from the centre
  std::vector<double> angles;   // empty until an arc of this ellipse is drawn
};

// The game draws the same few ellipses over and over (the consoles' hulls, the marks), so the
// last few outlines are kept, each with the angles of its points.
class EllipseShapes {
 public:
  EllipseShape& Get(double rx, double ry, bool withAngles);

 private:
  std::array<EllipseShape, 8> kept_;
  std::size_t next_ = 0;
};

}  // namespace kelvane
