// kelvane-chart: draws the chart of a race from its trace. The game runs it when a match ends
// (--chart) and for --from-trace, so that a game that draws no chart never loads cairo.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/printable_text.h"
#include "chart/chart_drawing.h"
#include "chart/race_summary.h"
#include "chart/race_trace.h"

namespace {

constexpr char kUsage[] =
    "Usage: kelvane-chart [--match N] CHART TRACE\n"
    "Draws the race chart of a trace written by kelvane --trace. CHART ends in .png, .svg or\n"
    ".pdf. A trace of several matches gives the chart of the last one that ended, or of\n"
    "match N (1 the first).\n"
    "\n"
    "  --match N    the chart of match N instead\n"
    "  --help       show this text\n"
    "  --version    show the version\n";

// Every message is one line of printable text, whatever the trace or a file name holds.
int Fail(const std::string& message, int status) {
  std::cerr << "kelvane-chart: " << kelvane::PrintableText(message) << std::endl;
  return status;
}

}  // namespace

// Draws the chart asked for; the exit status.
int Run(int argc, char** argv) {
  using namespace kelvane::chart;
  std::vector<std::string> args(argv + 1, argv + argc);
  long matchNumber = 0;  // 0: the last that ended
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (args[i] == "--version") {
      std::cout << "kelvane-chart " KELVANE_VERSION "\n";
      return 0;
    }
    if (args[i] == "--match") {
      if (i + 1 >= args.size()) return Fail("--match needs a number", 2);
      try {
        std::size_t used = 0;
        matchNumber = std::stol(args[++i], &used);
        if (used != args[i].size() || matchNumber < 1) throw std::invalid_argument("");
      } catch (const std::exception&) {
        return Fail("--match needs a number from 1, not \"" + args[i] + "\"", 2);
      }
      continue;
    }
    files.push_back(args[i]);
  }
  if (files.size() != 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& chartPath = files[0];
  const std::string& tracePath = files[1];
  std::ifstream in(tracePath, std::ios::binary);
  if (!in) return Fail("cannot read the trace " + tracePath, 1);
  try {
    std::vector<MatchTrace> matches = ReadTrace(in);
    if (matches.empty()) return Fail(tracePath + " holds no race", 1);
    const MatchTrace* chosen = nullptr;
    if (matchNumber > 0) {
      if (static_cast<std::size_t>(matchNumber) > matches.size()) {
        return Fail(tracePath + " holds " + std::to_string(matches.size()) + " matches, not " +
                        std::to_string(matchNumber),
                    1);
      }
      chosen = &matches[static_cast<std::size_t>(matchNumber - 1)];
    } else {
      chosen = &matches.back();
      for (const MatchTrace& m : matches) {
        if (m.outcomeCode) chosen = &m;
      }
    }
    const RaceSummary race = Summarise(*chosen);
    // The trace read is given back before the chart is laid out: a long race's turns take
    // more room than its layout.
    std::vector<MatchTrace>().swap(matches);
    WriteChart(race, chartPath);
  } catch (const TraceError& e) {
    return Fail(tracePath + ": " + e.what(), 1);
  } catch (const ChartError& e) {
    return Fail(e.what(), 1);
  }
  return 0;
}

int main(int argc, char** argv) {
  const int status = Run(argc, argv);
  // Give back cairo's and fontconfig's caches, so a leak checker sees only real leaks.
  cairo_debug_reset_static_data();
  FcFini();
  return status;
}
