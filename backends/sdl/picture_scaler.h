// Scales the 640x200 picture into the window's pixels, nearest neighbour, redrawing only the
// picture rows that changed since the last time, so a race costs little to show.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/controls/frame.h"
#include "backends/sdl/canvas.h"

namespace kelvane {

class PictureScaler {
 public:
  // Draws `rgb` (640x200, three bytes a pixel) into `box` of `canvas`: every row when `all`,
  // else only the rows that differ from the last picture drawn. Returns the areas of the
  // canvas drawn, one band of rows each.
  std::vector<ScreenBox> Draw(const std::vector<uint8_t>& rgb, Canvas& canvas, const ScreenBox& box,
                              bool all);

 private:
  std::vector<uint8_t> last_;
  std::vector<int> sourceX_;  // for each column of the box, the picture's column
  std::vector<uint32_t> row_;
};

}  // namespace kelvane
