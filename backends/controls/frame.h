// How the window shows the 640x200 screen: the box it fills and the text cursor drawn on it.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

class VirtualPC;

struct ScreenBox {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The largest 4:3 box centred in a window of the given size (the old monitor's shape, so
// circles come out round).
ScreenBox FitScreenBox(int windowWidth, int windowHeight);

// Draws the text cursor of `pc`, when it is shown, as an underline over the two bottom pixel
// rows of its cell in a 640x200 RGB picture (inverting what is there, so it shows on any
// colour).
void DrawTextCursor(const VirtualPC& pc, std::vector<uint8_t>& rgb);

}  // namespace kelvane
