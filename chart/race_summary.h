// What a race chart shows, worked out from one match of a trace: the tracks, where each yacht
// started, rounded each mark and finished, early starts, the incident that ended the match,
// the wind along the way and the times and leads at each mark.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "chart/race_trace.h"

namespace kelvane::chart {

struct TrackPoint {
  int raceClock = 0;
  double x = 0, y = 0;
};

// A place on the course with the race clock when a yacht was there.
struct Event {
  int raceClock = 0;
  double x = 0, y = 0;
};

enum class IncidentKind { kNone, kCollision, kRunOff, kCapsize };

struct Incident {
  IncidentKind kind = IncidentKind::kNone;
  int boat = 0;  // the yacht that ran off or capsized; 0 for a collision (both)
  int raceClock = 0;
  double x = 0, y = 0;
};

struct WindSample {
  int raceClock = 0;
  double direction = 0;  // radians, the way the wind blows, 0 towards +x, Pi/2 up the course
  double speed = 0;
};

// One row of the table: a point of the course (the start, marks 1 to 5, the finish).
struct PointRow {
  std::string name;
  std::array<std::optional<int>, 2> raceClock;  // when each yacht passed it, if it did
  // Race clock units boat 1 is ahead of boat 2 (negative: boat 2 ahead), when both passed.
  std::optional<int> lead;
  // The change of that lead since the row before: what boat 1 gained on the leg.
  std::optional<int> gain;
};

struct RaceSummary {
  std::array<std::string, 2> boatNames{"AUSTRALIA II", "LIBERTY"};
  std::array<std::vector<TrackPoint>, 2> tracks;
  std::array<std::array<std::optional<Event>, 7>, 2> points;  // [boat][m-1], m 1..7
  std::array<std::vector<Event>, 2> earlyStarts;
  std::array<std::vector<Event>, 2> restarts;
  Incident incident;
  std::vector<WindSample> wind;  // every 10 passes
  std::vector<PointRow> table;   // 7 rows
  int winner = 0;                // 0 when the match has no end in the trace
  std::string reason;            // how it was won
  std::string title;             // boats, winner and reason, seed, way of play, length, difficulty
};

// Seconds of race time in a number of race passes (a pass stands for 15 seconds).
constexpr int kSecondsPerPass = 15;
// "m:ss" (with a minus sign before the start) of a race clock.
std::string RaceTime(int raceClock);
// "way of play" in words: 0 one player, 1 watch, 2 two players.
std::string PlayModeText(int playMode);

RaceSummary Summarise(const MatchTrace& match);

}  // namespace kelvane::chart
