// Something that follows the race as it goes on: keys typed ahead for a pass, a recorder that
// stamps race keys with their pass, a limit on the passes of a run, the skipper's guide that
// follows each yacht's turn. Each hears only what it asks for: a method not overridden does
// nothing.
#pragma once

namespace kelvane {

struct Game;

class RaceWatcher {
 public:
  virtual ~RaceWatcher() = default;
  // A new game begins, before its title: nothing of an earlier match is left in the state.
  virtual void GameBegun(const Game& g) { (void)g; }
  // The race screen is set up and its tone has sounded: keys count from here on.
  virtual void RaceScreenReady(const Game& g) { (void)g; }
  // A race pass has begun with the race clock at `raceClock`, before it first looks at the
  // keyboard.
  virtual void RacePassBegun(int raceClock) { (void)raceClock; }
  // Yacht b's turn is over (also the empty turn of a parked yacht).
  virtual void TurnEnded(const Game& g, int b) {
    (void)g;
    (void)b;
  }
  // The race is over (both finished, or an incident decided the match); its state still
  // stands. The first step of the race end.
  virtual void RaceEnded(const Game& g) { (void)g; }
};

}  // namespace kelvane
