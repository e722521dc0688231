/*
 * Reads the trace, picks one match and draws its summary, turning a trace error into an empty
 * string.
 */
#include "backends/web/page_chart.h"

#include <vector>

#include "chart/race_summary.h"
#include "chart/race_trace.h"
#include "chart/svg_writer.h"

namespace kelvane {

std::string PageChartSvg(const std::string& trace) {
  using namespace kelvane::chart;
  std::vector<MatchTrace> matches;
  try {
    matches = ReadTraceText(trace);
  } catch (const TraceError&) {
    return "";
  }
  if (matches.empty()) return "";
  const MatchTrace* chosen = &matches.back();
  // Runs to the end without a break, so the latest match with an outcome wins.
  for (const MatchTrace& m : matches) {
    if (m.outcomeCode) chosen = &m;
  }
  return ChartSvgOf(Summarise(*chosen));
}

}  // namespace kelvane
