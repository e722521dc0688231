// Something that follows what the game takes from the keyboard and the clock, in the order it
// takes them, with race keys placed at their pass and look: a recorder of games, or the check
// of a replay. It only watches; it never changes what the game reads.
#pragma once

#include <string>

namespace kelvane {

class GameKeyObserver {
 public:
  virtual ~GameKeyObserver() = default;
  // The game read the time of day (seconds since midnight).
  virtual void ClockRead(long secondsOfDay) = 0;
  // The game took `key` from the keyboard buffer outside a race.
  virtual void KeyRead(const std::string& key) = 0;
  // Outside a race, a look for a key that does not wait found none.
  virtual void NoKeyFound() = 0;
  // The game took `key` at its `poll`-th look at the buffer in the race pass with the race
  // clock at `raceClock`.
  virtual void RaceKeyRead(const std::string& key, int raceClock, int poll) = 0;
};

}  // namespace kelvane
