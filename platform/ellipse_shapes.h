// The outlines of the ellipses a virtual PC has drawn lately, kept so that the same hull or
// mark drawn over and over is worked out once. Each virtual PC keeps its own, so nothing of one
// game's drawing outlives it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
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

// What decides the pixels of one circle or arc: its centre pixel, its radii, its ends and
// which radii close it.
struct CircleCall {
  long cx = 0, cy = 0;
  double rx = -1, ry = -1;    // no call has a negative radius: an empty place matches none
  double start = 0, end = 0;  // 0 and 2 pi for a whole ellipse
  bool arc = false, startRadius = false, endRadius = false;
  bool operator==(const CircleCall&) const = default;
};

// The pixels of a circle or arc that lay wholly on the screen, as places in the screen's memory:
// the outline, both ends and both radii.
struct CircleFigure {
  CircleCall call;
  std::vector<uint32_t> pixels;
};

// The game draws the same few ellipses over and over (the consoles' hulls, the marks), so the
// last few outlines are kept, each with the angles of its points. Whole figures are kept too: a
// helm view is erased with exactly the call that drew it, and a mark blinks with the same call
// in either colour, so drawing such a figure again is one pass over its pixels.
class EllipseShapes {
 public:
  static constexpr int kFigurePlaceBits = 6;
  static constexpr std::size_t kFigurePlaces = std::size_t{1} << kFigurePlaceBits;

  // Each figure's place is made with room for the pixels of the consoles' and the marks'
  // figures, so that drawing them takes nothing more from the heap.
  EllipseShapes();
  static constexpr std::size_t kFigurePixels = 256;

  EllipseShape& Get(double rx, double ry, bool withAngles);
  // The place of the figure of this call: its figure if `call` matches, else the one to replace
  // with it.
  CircleFigure& FigurePlace(const CircleCall& call);

 private:
  std::array<EllipseShape, 8> kept_;
  std::size_t next_ = 0;
  std::size_t last_ = 0;  // the shape asked for last
  std::array<CircleFigure, kFigurePlaces> figures_;
  // The work of tracing an outline and ordering its points, kept with its room.
  std::vector<Offset> chain_, steep_, quarter_, sortedPoints_;
  std::vector<long> sortedSteps_;
  std::vector<std::pair<double, std::size_t>> order_;
};

}  // namespace kelvane
