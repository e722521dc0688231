// Something that follows the race yacht turn by yacht turn, such as the skipper's guide. The
// race loop tells it nothing when there is none, so a race without one costs nothing more.
#pragma once

namespace kelvane {

struct Game;

class TurnWatcher {
 public:
  virtual ~TurnWatcher() = default;
  // The race screen is set up and its tone has sounded: keys count from here on.
  virtual void RaceScreenReady(const Game& g) = 0;
  // Yacht b's turn is over (also the empty turn of a parked yacht).
  virtual void TurnEnded(const Game& g, int b) = 0;
  // The race is over (both finished, or an incident decided the match); its state still stands.
  virtual void RaceEnded(const Game& g) = 0;
};

}  // namespace kelvane
