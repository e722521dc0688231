// Runs the chart program that sits beside the game (kelvane-chart), so that cairo is loaded
// only by a run that draws a chart.
#pragma once

#include <string>

namespace kelvane {

// Draws the chart of match `match` (1 the first; 0 the last that ended) of the trace at
// `tracePath` into `chartPath`, which the chart program puts in place only once it is drawn
// whole. False, after one line on standard error, when it failed (the old chart stays as it
// was).
bool DrawChart(const std::string& chartPath, const std::string& tracePath, int match = 0);

// The chart file of the n-th match of a run: the name given for the first, "NAME-n.ext" after.
std::string ChartPathOfMatch(const std::string& chartPath, int n);

}  // namespace kelvane
