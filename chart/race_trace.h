// A race trace read back: the JSON Lines the game writes with --trace, split into matches.
#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::chart {

// A trace that cannot be read; the message names the line.
class TraceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The state of one yacht at the end of its turn.
struct TurnRecord {
  int raceClock = 0;
  int boat = 1;  // 1 or 2
  double posX = 0, posY = 0, heading = 0, speed = 0;
  double legStatus = 0;
  double windDirection = 0, windSpeed = 0;
  int playMode = 0;
};

// A change of a yacht's race status.
struct LegChange {
  int raceClock = 0;
  int boat = 1;
  int from = 0;
  int to = 0;
};

struct MatchOptions {
  double seed = 0;
  int playMode = 0;
  double timeScale = 2.5;
  double paceDelay = 9;
  int clockAtSetup = 0;
  int Length() const;      // game length 0..9, from the time scale
  int Difficulty() const;  // 0..9, from the pace delay
};

// One match, from its options to its end (a trace cut short has no end).
struct MatchTrace {
  MatchOptions options;
  std::vector<TurnRecord> turns;
  std::vector<LegChange> legChanges;
  std::optional<int> outcomeCode;
  // markTime[b-1][m-1]: the race clock when yacht b began leg m (1 the start .. 7 the finish).
  std::array<std::array<double, 7>, 2> markTime{};
};

// The latest race clock the reader takes: the game keeps its clocks, codes and options in
// floats, whole up to 2^24 (a race clock past it would stand still). Within it every lead (a
// difference of two race clocks) and every gain (a difference of two leads) is exact.
constexpr double kLargestCount = 16777216;
// The earliest: the count-down of the longest game begins at -29.
constexpr double kEarliestClock = -29;
// How far past the course's limit a yacht's position may lie: the turn that runs its bow off
// the course writes where it ran off, its bow 10 ahead of it and a pass at full speed beyond.
constexpr double kCourseMargin = 50;
// The longest line the reader takes, in bytes. The game's lines are a few hundred bytes long;
// reading a line takes the JSON library about ten times its size.
constexpr std::size_t kLongestLine = 64 * 1024;

// Reads a whole trace; throws TraceError naming the first line it cannot read. Every value
// read is one the game can write: the options within their ranges (a seed of -32000..32000,
// the way of play 0..2, a time scale of 1.5..2.5, a pace delay of 0..9, a count-down from
// -21, -25 or -29), race clocks from kEarliestClock to kLargestCount, yachts 1 and 2, a
// yacht's status and an outcome among the codes the game writes, positions on the course
// within kCourseMargin of its limit, headings and the wind's direction within a half turn
// either way (a little more), speeds within 100 knots and the wind's within 15..20. A value
// the game had none for (null) is read as 0 in a whole number (and checked as 0) and as NaN
// in a real. A match with no turn of a yacht is no race, and is left out.
//
// A last line without its line end that is no JSON is a line the game never finished
// writing (the disc filled, or the game was killed): it is left out, the matches before it
// read as usual, and its number given in `cutAt` (0 when the trace is whole).
std::vector<MatchTrace> ReadTrace(std::istream& in, int* cutAt = nullptr);
// The same of a trace held whole in memory.
std::vector<MatchTrace> ReadTraceText(std::string_view trace, int* cutAt = nullptr);

}  // namespace kelvane::chart
