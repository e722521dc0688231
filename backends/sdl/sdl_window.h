// Opening the window: SDL's video on a real display, a window of the old monitor's shape and a
// renderer that is cheap on this machine.
#pragma once

#include <SDL.h>

namespace kelvane {

struct WindowParts {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;  // the 640x200 screen, streamed, scaled nearest-neighbour
};

// Starts SDL's video and opens the window titled "Kelvane". Throws PlatformError when there is
// no display or no window can be opened (SDL is shut down again then).
WindowParts OpenWindow();

// Closes what OpenWindow opened and shuts SDL down.
void CloseWindow(WindowParts& parts);

}  // namespace kelvane
