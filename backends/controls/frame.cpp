/*
 * Fits the 4:3 picture into a window and inverts the cursor's cell rows directly in the RGB
 * picture. The two functions share no state.
 */
#include "backends/controls/frame.h"

#include <algorithm>

#include "platform/virtual_pc.h"

namespace kelvane {

ScreenBox FitScreenBox(int windowWidth, int windowHeight) {
  ScreenBox box;
  // An empty window gives the default box, all zeros.
  if (windowWidth <= 0 || windowHeight <= 0) return box;
  // Width : height = 4 : 3, as large as fits.
  if (static_cast<long>(windowWidth) * 3 <= static_cast<long>(windowHeight) * 4) {
    box.w = windowWidth;
    box.h = static_cast<int>(static_cast<long>(windowWidth) * 3 / 4);
  } else {
    box.h = windowHeight;
    box.w = static_cast<int>(static_cast<long>(windowHeight) * 4 / 3);
  }
  // A 1920x1080 window is limited by its height: w = 1440, h = 1080, x = 240, y = 0.
  box.x = (windowWidth - box.w) / 2;
  box.y = (windowHeight - box.h) / 2;
  return box;
}

void DrawTextCursor(const VirtualPC& pc, std::vector<uint8_t>& rgb) {
  constexpr int kW = VirtualPC::kWidth;
  if (!pc.CursorVisible() || rgb.size() != static_cast<std::size_t>(kW) * VirtualPC::kHeight * 3) {
    return;
  }
  const int row = std::clamp(pc.CursorRow(), 1, VirtualPC::kRows);
  const int col = std::clamp(pc.CursorCol(), 1, VirtualPC::kCols);
  // Rows and columns count from 1: row 1 inverts y 6 and 7, column 1 x 0 to 7.
  for (int y = row * 8 - 2; y < row * 8; ++y) {
    for (int x = (col - 1) * 8; x < col * 8; ++x) {
      uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kW + x) * 3];
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(255 - p[k]);
    }
  }
}

}  // namespace kelvane
