#include "backends/sdl/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backends/sdl/window_icon.h"
#include "screen/platform/platform_error.h"
#include "screen/platform/virtual_pc.h"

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

// OpenGL drawn by the processor (a virtual display, a remote desktop) costs many times the
// CPU of SDL's own software renderer writing straight to the window.
bool OpenGlInSoftware(SDL_Renderer* renderer) {
#ifdef _WIN32
  (void)renderer;
  return false;
#else
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  if (name == nullptr) return false;
  const std::string text(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (text.find(soft) != std::string::npos) return true;
  }
  return false;
#endif
}

// 1280x960 (each pixel 2 wide and 4.8 tall) when the desktop has room, else the largest 4:3
// size that leaves a margin.
void WindowSize(int& w, int& h) {
  w = 1280;
  h = 960;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  if (usable.w >= w && usable.h >= h) return;
  const double scale = std::min(usable.w * 0.9 / w, usable.h * 0.9 / h);
  w = std::max(320, static_cast<int>(w * scale));
  h = w * 3 / 4;
}

}  // namespace

WindowParts OpenWindow() {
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
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    throw PlatformError(kNoDisplay);
  }
  // Without a display SDL falls back to drawing nowhere; a game nobody can see is no use.
  if (!driverChosen && WithoutRealDisplay(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    throw PlatformError(kNoDisplay);
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  int w = 0;
  int h = 0;
  WindowSize(w, h);
  parts.window = SDL_CreateWindow("Kelvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE);
  SetWindowIcon(parts.window);
  if (parts.window != nullptr) parts.renderer = SDL_CreateRenderer(parts.window, -1, 0);
  if (parts.renderer != nullptr && std::getenv("SDL_RENDER_DRIVER") == nullptr &&
      OpenGlInSoftware(parts.renderer)) {
    SDL_DestroyRenderer(parts.renderer);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    parts.renderer = SDL_CreateRenderer(parts.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (parts.renderer != nullptr) {
    parts.texture =
        SDL_CreateTexture(parts.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                          VirtualPC::kWidth, VirtualPC::kHeight);
  }
  if (parts.texture == nullptr) {
    const std::string why = SDL_GetError();
    CloseWindow(parts);
    throw PlatformError("cannot open the window: " + why);
  }
  SDL_SetTextureScaleMode(parts.texture, SDL_ScaleModeNearest);
  return parts;
}

void CloseWindow(WindowParts& parts) {
  if (parts.texture != nullptr) SDL_DestroyTexture(parts.texture);
  if (parts.renderer != nullptr) SDL_DestroyRenderer(parts.renderer);
  if (parts.window != nullptr) SDL_DestroyWindow(parts.window);
  parts = WindowParts{};
  SDL_Quit();
}

}  // namespace kelvane
