// The old machine's keys for the window's key-downs.
#pragma once

#include <SDL.h>

#include <string>

#include "backends/controls/replay_controls.h"

namespace kelvane {

// The key of a key-down that types no printable character (those come as text input), or ""
// when the key-down is no key of the game.
std::string KeyOfKeyDown(const SDL_Keysym& key);

// What a key pressed in the window does to a replay.
ReplayAction ReplayActionOfKey(const SDL_Keysym& key);

}  // namespace kelvane
