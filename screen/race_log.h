// What is written down of a game as it is played: the options, every yacht's turn, every change
// of a yacht's progress and the match's end. The trace (flow/trace.h) writes it; the Game holds
// one, or none.
#pragma once

namespace kelvane {

struct Game;

class RaceLog {
 public:
  virtual void Options(Game& g, float seed) = 0;
  virtual void Turn(Game& g, int b) = 0;  // the state of yacht b at the end of its turn
  virtual void LegStatus(Game& g, int b, float from, float to) = 0;
  virtual void MatchEnd(Game& g) = 0;

 protected:
  ~RaceLog() = default;
};

}  // namespace kelvane
