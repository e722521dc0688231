// Opening the window: SDL's video on a real display and a window of the old monitor's shape
// with the status strip under it, drawn through plain window memory (no 3D stack).
#pragma once

#include <SDL.h>

#include "backends/sdl/window_settings.h"

namespace kelvane {

struct WindowParts {
  SDL_Window* window = nullptr;
};

// Starts SDL's video and opens the window titled "Kelvane", of the size and at the place
// `settings` remember when they fit a display (the default size with room for the guide's
// panel when `settings.guide`). Throws PlatformError when there is no display or no window can
// be opened (SDL is shut down again then).
WindowParts OpenWindow(const WindowSettings& settings);

// Closes what OpenWindow opened and shuts SDL down.
void CloseWindow(WindowParts& parts);

}  // namespace kelvane
