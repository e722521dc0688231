#include "backends/sdl/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backends/sdl/lost_display.h"
#include "backends/sdl/window_icon.h"
#include "backends/sdl/window_layout.h"
#include "platform/platform_error.h"

namespace kelvane {

namespace {

const char kNoDisplay[] = "no display available; run with --headless for a run without a window";

bool HasValue(const char* variable) {
  return variable != nullptr && variable[0] != '\0';
}

bool WithoutRealDisplay(const char* driver) {
  return driver != nullptr &&
         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// The default size, or the remembered one when it is sane.
void WindowSize(const WindowSettings& settings, int& w, int& h) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
  DefaultWindowSize(usable.w, usable.h, w, h, settings.guide);
  // A remembered size larger than the desktop (another monitor, another resolution) is not
  // used.
  const bool fits = usable.w <= 0 || (settings.width <= usable.w && settings.height <= usable.h);
  if (settings.width > 0 && settings.height > 0 && fits) {
    w = settings.width;
    h = settings.height;
  }
}

// The remembered position when the whole window lies on a display, else centred.
void WindowPlace(const WindowSettings& settings, int w, int h, int& x, int& y) {
  x = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  if (!settings.placed) return;
  std::vector<ScreenBox> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int d = 0; d < count; ++d) {
    SDL_Rect b{};
    if (SDL_GetDisplayBounds(d, &b) == 0) displays.push_back(ScreenBox{b.x, b.y, b.w, b.h});
  }
  if (WhollyOnADisplay(settings.x, settings.y, w, h, displays)) {
    x = settings.x;
    y = settings.y;
  }
}

}  // namespace

WindowParts OpenWindow(const WindowSettings& settings) {
  WindowParts parts;
  const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
#ifdef __linux__
  if (!driverChosen) {
    // Probing for a display that is not there makes the system's libraries print their own
    // complaints; ask for the one display the environment names.
    const bool x11 = HasValue(std::getenv("DISPLAY"));
    const bool wayland = HasValue(std::getenv("WAYLAND_DISPLAY"));
    if (!x11 && !wayland) throw PlatformError(kNoDisplay);
    if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
#endif
  // SIGINT and SIGTERM are the program's to handle: SDL would turn them into a closed window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    throw PlatformError(kNoDisplay);
  }
  // Without a display SDL falls back to drawing nowhere; a game nobody can see is no use.
  if (!driverChosen && WithoutRealDisplay(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    throw PlatformError(kNoDisplay);
  }
  // On X11 the window's memory is then shared with the display server directly; by default
  // SDL would load the whole 3D stack to show it, many times the game's memory.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    CatchLostDisplay();
  }
  int w = 0;
  int h = 0;
  WindowSize(settings, w, h);
  int x = 0;
  int y = 0;
  WindowPlace(settings, w, h, x, y);
  parts.window = SDL_CreateWindow("Kelvane", x, y, w, h, SDL_WINDOW_RESIZABLE);
  if (parts.window != nullptr) SetWindowIcon(parts.window);
  if (parts.window == nullptr || SDL_GetWindowSurface(parts.window) == nullptr) {
    const std::string why = SDL_GetError();
    CloseWindow(parts);
    throw PlatformError("cannot open the window: " + why);
  }
  SDL_SetWindowMinimumSize(parts.window, 320, 240);
  return parts;
}

void CloseWindow(WindowParts& parts) {
  // A display that is gone can close nothing: the process's end lets go of it all.
  if (DisplayLost()) return;
  if (parts.window != nullptr) SDL_DestroyWindow(parts.window);
  parts = WindowParts{};
  SDL_Quit();
}

}  // namespace kelvane
