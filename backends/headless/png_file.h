// Pictures written as PNG files: the screenshots of a run and the game's icons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

enum class PngPixels {
  kRgb,         // three bytes a pixel, red, green, blue
  kOneBitGrey,  // one byte a pixel, 0 black and 1 white, stored eight pixels a byte
};

// `pixels`, row after row from the top, as the bytes of a `width` x `height` PNG file; nothing
// when they do not make that picture (and always in a build without libpng).
std::optional<std::string> PngBytes(int width, int height, const std::vector<uint8_t>& pixels,
                                    PngPixels kind);

// Writes PngBytes as the file `path` (put in place whole, see host/output_file.h); false when
// it cannot be written.
bool WritePngFile(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& pixels, PngPixels kind);

}  // namespace kelvane
