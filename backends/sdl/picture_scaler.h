// Scales the 640x200 picture into the window's pixels by area coverage (no row or column lost
// at any size, whole multiples exactly blocky), redrawing only what the picture rows that
// changed since the last time reach, so a race costs little to show.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/controls/area_scaler.h"
#include "backends/controls/frame.h"
#include "backends/controls/row_changes.h"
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
  RowChanges changes_;
  AreaScaler scaler_;
};

}  // namespace kelvane
