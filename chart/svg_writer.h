// Writes the race chart's layout as an SVG document of its own (no cairo): the page's chart.
#pragma once

#include <string>

#include "chart/chart_layout.h"

namespace kelvane::chart {

// The layout as SVG: a path per drawing, a <text> per text, in the layout's order.
std::string ChartSvg(const ChartLayout& layout);

// The chart of `race` as SVG, its texts measured by the table of the chart's face.
std::string ChartSvgOf(const RaceSummary& race);

}  // namespace kelvane::chart
