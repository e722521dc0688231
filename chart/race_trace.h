// A race trace read back: the JSON Lines the game writes with --trace, split into matches.
#pragma once

#include <array>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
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

// Reads a whole trace; throws TraceError naming the first line it cannot read.
std::vector<MatchTrace> ReadTrace(std::istream& in);

}  // namespace kelvane::chart
