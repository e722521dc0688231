// The race loop tells the game's race watchers what happens, the watcher first.
#pragma once

#include "flow/race_watcher.h"
#include "screen/game.h"

namespace kelvane {

// Calls `tell` with each watcher the game has.
template <typename Tell>
void TellWatchers(const Game& g, Tell tell) {
  if (g.watcher != nullptr) tell(*g.watcher);
  if (g.guide != nullptr) tell(*g.guide);
}

}  // namespace kelvane
