// The game's yacht as the window's icon.
#pragma once

#include <SDL.h>

namespace kelvane {

// Gives the window the game's icon; a window manager that shows none loses nothing.
void SetWindowIcon(SDL_Window* window);

}  // namespace kelvane
