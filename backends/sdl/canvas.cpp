/*
 * Draws into a pixel buffer that the canvas points to but does not own: Text draws by Fill, and
 * Fill and Dim cut their box with Clip first, so all three stay inside the width and height.
 */
#include "backends/sdl/canvas.h"

#include <algorithm>

#include "platform/bitmap_font.h"

namespace kelvane {

Canvas::Canvas(void* pixels, int w, int h, int pitchBytes, int redShift, int greenShift,
               int blueShift)
    : pixels_(pixels),
      w_(w),
      h_(h),
      pitch_(pitchBytes),
      rShift_(redShift),
      gShift_(greenShift),
      bShift_(blueShift) {}

ScreenBox Canvas::Clip(const ScreenBox& box) const {
  // Corners are clamped, not sizes: on a canvas 100 wide, x = -10 with w = 30 gives x0 = 0 and x1
  // = 20, so w = 20.
  const int x0 = std::clamp(box.x, 0, w_);
  const int y0 = std::clamp(box.y, 0, h_);
  const int x1 = std::clamp(box.x + std::max(box.w, 0), 0, w_);
  const int y1 = std::clamp(box.y + std::max(box.h, 0), 0, h_);
  return ScreenBox{x0, y0, x1 - x0, y1 - y0};
}

void Canvas::Fill(const ScreenBox& box, uint32_t colour) {
  const ScreenBox c = Clip(box);
  for (int y = c.y; y < c.y + c.h; ++y) std::fill_n(Row(y) + c.x, c.w, colour);
}

void Canvas::Dim(const ScreenBox& box) {
  const ScreenBox c = Clip(box);
  // The shift pushes the low bits of one colour byte into the top of its neighbour; the mask
  // clears them.
  const uint32_t keep = Pack(0x3F, 0x3F, 0x3F);
  for (int y = c.y; y < c.y + c.h; ++y) {
    uint32_t* row = Row(y) + c.x;
    for (int x = 0; x < c.w; ++x) row[x] = (row[x] >> 2) & keep;
  }
}

void Canvas::Text(int x, int y, const std::string& text, int scale, uint32_t colour) {
  const int s = std::max(scale, 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const GlyphBits& glyph = BitmapGlyph(text[i]);
    const int gx = x + static_cast<int>(i) * 8 * s;
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        // The top bit of a glyph row is its leftmost pixel.
        if ((glyph[row] & (0x80 >> col)) != 0)
          Fill(ScreenBox{gx + col * s, y + row * s, s, s}, colour);
      }
    }
  }
}

}  // namespace kelvane
