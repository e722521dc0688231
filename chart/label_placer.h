// Places the labels of the chart near their points where they cover no label placed before.
#pragma once

#include <string>
#include <vector>

#include "chart/chart_layout.h"

namespace kelvane::chart {

class LabelPlacer {
 public:
  // The box a label must stay within.
  struct Bounds {
    double left, top, right, bottom;
  };
  LabelPlacer(const TextMeasure& measure, Bounds bounds) : measure_(measure), bounds_(bounds) {}

  // Keeps the box at (x, y), `w` wide and `h` high, free of labels.
  void Reserve(double x, double y, double w, double h) { taken_.push_back({x, y, w, h}); }
  // Where `text` is written near (x, y), the left end of its baseline: the first free place
  // round the point, further out when crowded. The label's box is reserved.
  Point Place(double x, double y, const std::string& text, double size, bool bold);

  double Width(const std::string& text, double size, bool bold) const {
    return measure_.Width(text, size, bold);
  }

 private:
  struct Box {
    double x, y, w, h;
  };
  bool Free(double x, double y, double w, double h) const;

  const TextMeasure& measure_;
  Bounds bounds_;
  std::vector<Box> taken_;
};

}  // namespace kelvane::chart
