// Paints the race chart's layout with cairo, as PNG, SVG or PDF by the file's extension.
#pragma once

#include <string>

#include "chart/chart_error.h"
#include "chart/race_summary.h"

namespace kelvane::chart {

// Writes the chart of `race` to `path` (.png, .svg or .pdf), whole or not at all (the file
// there before is kept when it cannot be written). Throws ChartError.
void WriteChart(const RaceSummary& race, const std::string& path);

}  // namespace kelvane::chart
