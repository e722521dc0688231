// How wide the chart's texts are in its sans-serif face, from a table of the face's widths:
// the measure of a painter that has no cairo to ask (the page's SVG).
#pragma once

#include "chart/chart_layout.h"

namespace kelvane::chart {

class FaceTableMeasure : public TextMeasure {
 public:
  double Width(const std::string& text, double size, bool bold) const override;
};

}  // namespace kelvane::chart
