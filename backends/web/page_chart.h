// The race chart of the game played in the page, as the SVG the page shows.
#pragma once

#include <string>

namespace kelvane {

// The SVG chart of the last match that ended in `trace` (the lines the game writes with
// --trace), else of the last match; "" when the trace holds no race or cannot be read.
std::string PageChartSvg(const std::string& trace);

}  // namespace kelvane
