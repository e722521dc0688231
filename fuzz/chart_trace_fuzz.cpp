// The race chart's reader of a trace, and the summary of every match it reads: a trace is
// refused with one printable line that names a line of it, or read, and then every value
// read is within the reader's ranges and each match is summed up from them (the sanitizers
// watch its arithmetic).
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "chart/race_summary.h"
#include "chart/race_trace.h"
#include "fuzz/fuzz_support.h"

namespace {

using kelvane::chart::kLargestCount;

// The line that a refusal names, or 0.
int LineOf(const std::string& message) {
  constexpr char kLead[] = "trace line ";
  if (message.rfind(kLead, 0) != 0) return 0;
  const char* p = message.c_str() + sizeof kLead - 1;
  const char* end = message.c_str() + message.size();
  int line = 0;
  const auto r = std::from_chars(p, end, line);
  if (r.ec != std::errc() || r.ptr == end || *r.ptr != ':') return 0;
  return line;
}

bool WithinCount(int v) {
  return std::abs(static_cast<double>(v)) <= kLargestCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::vector<kelvane::chart::MatchTrace> matches;
  try {
    matches = kelvane::chart::ReadTrace(in);
  } catch (const kelvane::chart::TraceError& error) {
    const std::string message = error.what();
    for (const char c : message) {
      const auto code = static_cast<unsigned char>(c);
      KELVANE_FUZZ_CHECK(code >= 0x20 && code != 0x7f, "a refusal is printable: " + message);
    }
    const int line = LineOf(message);
    KELVANE_FUZZ_CHECK(line >= 1, "a refusal names a line: " + message);
    int lines = 1;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    KELVANE_FUZZ_CHECK(line <= lines, "the line named is in the trace: " + message);
    return 0;
  }
  for (const kelvane::chart::MatchTrace& m : matches) {
    KELVANE_FUZZ_CHECK(std::abs(m.options.paceDelay) <= kLargestCount, "pace delay in range");
    KELVANE_FUZZ_CHECK(std::abs(m.options.timeScale) <= kLargestCount, "time scale in range");
    for (const kelvane::chart::TurnRecord& t : m.turns) {
      KELVANE_FUZZ_CHECK(t.boat == 1 || t.boat == 2, "a turn of yacht 1 or 2");
      KELVANE_FUZZ_CHECK(WithinCount(t.raceClock) && WithinCount(t.playMode), "a turn in range");
    }
    for (const kelvane::chart::LegChange& c : m.legChanges) {
      KELVANE_FUZZ_CHECK(c.boat == 1 || c.boat == 2, "a change of yacht 1 or 2");
      KELVANE_FUZZ_CHECK(WithinCount(c.raceClock) && WithinCount(c.from) && WithinCount(c.to),
                         "a change in range");
    }
    const kelvane::chart::RaceSummary s = kelvane::chart::Summarise(m);
    KELVANE_FUZZ_CHECK(s.table.size() == 7, "a row for the start, each mark and the finish");
  }
  return 0;
}
