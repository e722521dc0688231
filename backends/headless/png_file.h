// Pictures written as PNG files: the screenshots of a run and the game's icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvane {

enum class PngPixels {
  kRgb,         // three bytes a pixel, red, green, blue
  kOneBitGrey,  // one byte a pixel, 0 black and 1 white, stored eight pixels a byte
};

// Writes `pixels`, row after row from the top, as a `width` x `height` PNG; false when the
// file cannot be written (and always in a build without libpng).
bool WritePngFile(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& pixels, PngPixels kind);

}  // namespace kelvane
