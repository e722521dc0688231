/*
 * Tries fixed places round a point in a fixed order and takes the first whose box lies inside the
 * bounds and a point clear of the boxes taken so far.
 */
#include "chart/label_placer.h"

namespace kelvane::chart {

Point LabelPlacer::Place(double x, double y, const std::string& text, double size, bool bold) {
  const double w = Width(text, size, bold);
  const double h = size;
  const double dx[] = {1, 1, -1, -1, 0, 0, 1, -1};
  const double dy[] = {-1, 1, -1, 1, -1, 1, 0, 0};
  // Eight rings, 7 to 56 points out, with eight directions each: 64 tries.
  for (double reach = 7; reach < 60; reach += 7) {
    for (int k = 0; k < 8; ++k) {
      double left = x + dx[k] * reach;
      if (dx[k] < 0) left -= w;
      if (dx[k] == 0) left -= w / 2;
      double top = y + dy[k] * reach;
      if (dy[k] < 0) top -= h;
      if (dy[k] == 0) top -= h / 2;
      if (Free(left, top, w, h)) {
        Reserve(left, top, w, h);
        return {left, top + h * 0.85};
      }
    }
  }
  // With no try free, the text goes just right of the point, whatever lies there.
  return {x + 7, y};
}

bool LabelPlacer::Free(double x, double y, double w, double h) const {
  if (x < bounds_.left || x + w > bounds_.right || y < bounds_.top || y + h > bounds_.bottom) {
    return false;
  }
  // A point of room between any two.
  constexpr double kRoom = 1;
  for (const Box& b : taken_) {
    if (x < b.x + b.w + kRoom && b.x < x + w + kRoom && y < b.y + b.h + kRoom &&
        b.y < y + h + kRoom) {
      return false;
    }
  }
  return true;
}

}  // namespace kelvane::chart
