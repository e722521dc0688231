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

// The largest count the reader takes, either way: the game keeps its clocks, codes and options
// in floats, whole up to 2^24 (a race clock past it would stand still). Within it every lead
// (a difference of two race clocks) and every gain (a difference of two leads) is exact.
constexpr double kLargestCount = 16777216;
// The longest line the reader takes, in bytes. The game's lines are a few hundred bytes long;
// reading a line takes the JSON library about ten times its size.
constexpr std::size_t kLongestLine = 64 * 1024;

// Reads a whole trace; throws TraceError naming the first line it cannot read. Every whole
// number read (race clocks, yachts, statuses, codes, the way of play, the clock at set-up) and
// the time scale and pace delay are within kLargestCount either way; a value the game had
// none for (null) is read as 0 in a whole number and as NaN in a real.
std::vector<MatchTrace> ReadTrace(std::istream& in);
// The same of a trace held whole in memory.
std::vector<MatchTrace> ReadTraceText(std::string_view trace);

}  // namespace kelvane::chart
