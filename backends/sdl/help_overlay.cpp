/*
 * Centres a block of text on a dark blue panel over a dimmed box, at the largest whole scale that
 * fits both the longest line and the number of rows, and never below 1.
 */
#include "backends/sdl/help_overlay.h"

#include <algorithm>
#include <cstddef>

namespace kelvane {

void DrawHelp(Canvas& canvas, const ScreenBox& box, const std::vector<std::string>& lines) {
  canvas.Dim(box);
  std::size_t columns = 1;
  for (const std::string& line : lines) columns = std::max(columns, line.size());
  const int rows = static_cast<int>(lines.size());
  const int cols = static_cast<int>(columns);
  // Cells of 8x10 pixels at the scale, with a frame of two cells round the text.
  const int scale = std::max(1, std::min(box.w / ((cols + 4) * 8), box.h / ((rows + 4) * 10)));
  // The panel has one cell of border on each side, the scale leaves room for two. Fifty columns
  // and 16 rows in 1280x800 give min(1280/432, 800/200) = 2, a panel 832 by 360.
  const int width = (cols + 2) * 8 * scale;
  const int height = (rows + 2) * 10 * scale;
  const int x = box.x + (box.w - width) / 2;
  const int y = box.y + (box.h - height) / 2;
  canvas.Fill(ScreenBox{x, y, width, height}, canvas.Pack(0, 0, 96));
  const uint32_t ink = canvas.Pack(255, 255, 255);
  const uint32_t title = canvas.Pack(255, 255, 85);
  for (int r = 0; r < rows; ++r) {
    canvas.Text(x + 8 * scale, y + (r + 1) * 10 * scale, lines[static_cast<std::size_t>(r)], scale,
                r == 0 ? title : ink);
  }
}

}  // namespace kelvane
