/*
 * Paints the yacht drawing, one byte a pixel, as an opaque white and black surface and hands that
 * to SDL as the window's icon.
 */
#include "backends/sdl/window_icon.h"

#include <cstdint>
#include <vector>

#include "desktop/yacht_icon.h"

namespace kelvane {

void SetWindowIcon(SDL_Window* window) {
  if (window == nullptr) return;
  constexpr int kSize = 64;
  const std::vector<uint8_t> pixels = DrawYachtIcon(kSize);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  const Uint32 white = SDL_MapRGBA(icon->format, 255, 255, 255, 255);
  const Uint32 black = SDL_MapRGBA(icon->format, 0, 0, 0, 255);
  for (int y = 0; y < kSize; ++y) {
    // Rows are pitch bytes apart, which need not equal the pixels' own width.
    auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < kSize; ++x) row[x] = pixels[y * kSize + x] != 0 ? white : black;
  }
  SDL_SetWindowIcon(window, icon);
  // SDL keeps its own copy of the icon, so the surface can go at once.
  SDL_FreeSurface(icon);
}

}  // namespace kelvane
