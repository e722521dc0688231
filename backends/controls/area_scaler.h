// Scales the 640x200 picture to the size shown by area coverage: each pixel shown is the
// average of the picture's pixels under it, each weighted by how much of it that pixel covers.
// No row or column is ever lost, whatever the size (a lit one covers at least half of a pixel
// shown); whole multiples stay exactly blocky, and at other sizes only the pixel where two of
// the picture's pixels meet is a blend of them. The window and the page draw with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/controls/frame.h"

namespace kelvane {

// 32-bit pixels to draw into: rows of `pitchBytes` bytes, red, green and blue at the given bit
// shifts, with `fixedBits` set in every pixel (an opaque alpha, say).
struct ScaleTarget {
  void* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t pitchBytes = 0;
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  uint32_t fixedBits = 0;
};

class AreaScaler {
 public:
  // Draws `rgb` (640x200, three bytes a pixel) into `box` of `target`, clipped to the target:
  // every row when `all` (or when the box, the target or its format changed since the last
  // draw), else only the rows shown that the picture rows `changedRows` reach. Returns the
  // areas of the target drawn, one band of rows each, top to bottom.
  std::vector<ScreenBox> Draw(const std::vector<uint8_t>& rgb, const std::vector<int>& changedRows,
                              const ScaleTarget& target, const ScreenBox& box, bool all);

  // For each pixel along one axis of the box, the picture's pixels under it.
  struct Axis {
    std::vector<int> first;           // the first picture pixel under it
    std::vector<int> count;           // how many
    std::vector<std::size_t> offset;  // where its weights begin in `weights`
    std::vector<uint16_t> weights;    // each kWhole at most; one pixel's sum to kWhole
    void Build(int pictureSize, int boxSize, int from, int length);
  };
  static constexpr int kShift = 14;
  static constexpr int kWhole = 1 << kShift;

 private:
  void ScaleRow(const std::vector<uint8_t>& rgb, int y);

  Axis across_;
  Axis down_;
  ScreenBox box_;
  ScreenBox clip_;
  ScaleTarget target_;
  bool ready_ = false;
  // Each picture row scaled across the clipped box, three bytes a pixel.
  std::vector<uint8_t> rows_;
  std::vector<uint8_t> redraw_;  // for each picture row: it changed
  std::vector<uint32_t> line_;
};

}  // namespace kelvane
