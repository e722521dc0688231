// What the status strip says: the states of the window a player cannot see in the picture.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kelvane {

struct WindowStatus {
  bool muted = false;
  bool paused = false;
  double speed = 1;             // game seconds a real second
  bool keyWanted = false;       // the game waits for a key
  std::size_t keysWaiting = 0;  // typed while paused, for the game when it goes on
  bool pausedByFriend = false;  // a networked match: the other side paused both games
  std::string matchNote;        // what a networked match says now ("" nothing)
  bool operator==(const WindowStatus&) const = default;
};

// The strip's items in order: "muted", "paused" ("paused, 3 keys waiting" once keys are typed;
// "paused by your friend" in a match), "speed 4x" (when the speed is not 1), "press a key"
// (while the game waits for one and is not paused) and what a networked match says.
std::vector<std::string> StatusItems(const WindowStatus& status);

// What follows "paused" while keys wait: ", 1 key waiting", ", 3 keys waiting"; "" for none.
std::string KeysWaitingText(std::size_t keys);

// A pace as the strip writes it: "4x", "0.5x", "1.25x".
std::string SpeedText(double speed);

}  // namespace kelvane
