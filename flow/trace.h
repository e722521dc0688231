// The race trace: one JSON object per line, reals with 9 significant digits so that equal runs
// give equal bytes.
#pragma once

#include <functional>
#include <ostream>

namespace kelvane {

struct Game;

class TraceWriter {
 public:
  explicit TraceWriter(std::ostream& out) : out_(out) {}

  void Options(Game& g, float seed);
  void Turn(Game& g, int b);  // the state of yacht b at the end of its turn
  void LegStatus(Game& g, int b, float from, float to);
  void MatchEnd(Game& g);

  // Called once each match's end is written and flushed (the race chart is drawn then).
  std::function<void()> afterMatchEnd;

 private:
  std::ostream& out_;
};

}  // namespace kelvane
