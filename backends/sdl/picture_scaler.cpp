/*
 * Asks for the changed rows on every call, even when `all` redraws everything, then passes both to
 * the scaler.
 */
#include "backends/sdl/picture_scaler.h"

namespace kelvane {

std::vector<ScreenBox> PictureScaler::Draw(const std::vector<uint8_t>& rgb, Canvas& canvas,
                                           const ScreenBox& box, bool all) {
  const std::vector<int> rows = changes_.Take(rgb);
  return scaler_.Draw(rgb, rows, canvas.Target(), box, all);
}

}  // namespace kelvane
