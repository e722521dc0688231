// Paints the race chart's layout with cairo, as PNG, SVG or PDF by the file's extension.
#pragma once

#include <stdexcept>
#include <string>

#include "chart/race_summary.h"

namespace kelvane::chart {

class ChartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the chart of `race` to `path` (.png, .svg or .pdf). Throws ChartError.
void WriteChart(const RaceSummary& race, const std::string& path);

}  // namespace kelvane::chart
