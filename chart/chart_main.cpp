// kelvane-chart: draws the chart of a race from its trace. The game runs it when a match ends
// (--chart) and for --from-trace, so that a game that draws no chart never loads cairo.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "chart/chart_drawing.h"
#include "chart/error_reason.h"
#include "chart/race_summary.h"
#include "chart/race_trace.h"
#include "host/printable_text.h"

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

// A mistake on the command line: said, then the usage.
int Misused(const std::string& message) {
  Fail(message, 2);
  std::cerr << kUsage;
  return 2;
}

// Writes `text` to the standard output; the exit status.
int Show(const std::string& text, const char* what) {
  errno = 0;
  std::cout << text << std::flush;
  if (std::cout) return 0;
  const int error = errno;
  return Fail(std::string("cannot write the ") + what +
                  (error != 0 ? ": " + kelvane::chart::ErrorReason(error) : ""),
              1);
}

std::string Matches(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " match" : " matches");
}

}  // namespace

// Draws the chart asked for; the exit status.
int Run(int argc, char** argv) {
  using namespace kelvane::chart;
  std::vector<std::string> args(argv + 1, argv + argc);
  long matchNumber = 0;  // 0: the last that ended
  std::vector<std::string> files;
  bool options = true;  // until "--"
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!options || args[i].empty() || args[i][0] != '-' || args[i] == "-") {
      files.push_back(args[i]);
      continue;
    }
    if (args[i] == "--") {
      options = false;
      continue;
    }
    if (args[i] == "--help" || args[i] == "-h") return Show(kUsage, "help");
    if (args[i] == "--version") return Show("kelvane-chart " KELVANE_VERSION "\n", "version");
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
    return Misused("unknown option " + args[i]);
  }
  if (files.size() != 2) {
    return Misused(files.size() < 2 ? "needs a chart to write and a trace to read"
                                    : "takes one chart and one trace, not " +
                                          std::to_string(files.size()) + " files");
  }
  const std::string& chartPath = files[0];
  const std::string& tracePath = files[1];
  struct stat st {};
  if (stat(tracePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return Fail("cannot read the trace " + tracePath + ": " + ErrorReason(EISDIR), 1);
  }
  errno = 0;
  std::ifstream in(tracePath, std::ios::binary);
  if (!in) {
    const int error = errno;
    return Fail(
        "cannot read the trace " + tracePath + (error != 0 ? ": " + ErrorReason(error) : ""), 1);
  }
  try {
    int cutAt = 0;
    std::vector<MatchTrace> matches = ReadTrace(in, &cutAt);
    if (cutAt != 0) {
      Fail(tracePath + ": the trace is cut at line " + std::to_string(cutAt) +
               " (a line not written whole, left out)",
           0);
    }
    if (matches.empty()) return Fail(tracePath + " holds no race", 1);
    const MatchTrace* chosen = nullptr;
    if (matchNumber > 0) {
      if (static_cast<std::size_t>(matchNumber) > matches.size()) {
        return Fail(tracePath + " holds " + Matches(matches.size()) + ", not " +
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
