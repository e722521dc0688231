// The window's own pixels: a 32-bit buffer (the window's surface, or a test's vector) that the
// window draws the scaled picture, the status strip and the help into, with the 8x8 font.
#pragma once

#include <cstdint>
#include <string>

#include "backends/controls/area_scaler.h"
#include "backends/controls/frame.h"

namespace kelvane {

class Canvas {
 public:
  // `pixels` rows of `pitchBytes` bytes, each pixel 32 bits with its red, green and blue
  // bytes at the given bit shifts.
  Canvas(void* pixels, int w, int h, int pitchBytes, int redShift = 16, int greenShift = 8,
         int blueShift = 0);

  int Width() const { return w_; }
  int Height() const { return h_; }
  uint32_t Pack(uint8_t r, uint8_t g, uint8_t b) const {
    return (uint32_t{r} << rShift_) | (uint32_t{g} << gShift_) | (uint32_t{b} << bShift_);
  }
  uint32_t* Row(int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels_) +
                                       static_cast<std::ptrdiff_t>(y) * pitch_);
  }
  uint32_t At(int x, int y) const {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels_) +
                                             static_cast<std::ptrdiff_t>(y) * pitch_)[x];
  }

  // The canvas as pixels for the picture's scaler to draw into.
  ScaleTarget Target() const {
    return ScaleTarget{pixels_, w_, h_, pitch_, rShift_, gShift_, bShift_, 0};
  }

  // The part of `box` inside the canvas.
  ScreenBox Clip(const ScreenBox& box) const;
  void Fill(const ScreenBox& box, uint32_t colour);
  // Darkens what is in `box` to a quarter of its brightness.
  void Dim(const ScreenBox& box);
  // Text in the 8x8 font with its top left at (x, y), each font pixel `scale` wide and tall;
  // only the glyphs' pixels are drawn, clipped to the canvas.
  void Text(int x, int y, const std::string& text, int scale, uint32_t colour);

 private:
  void* pixels_;
  int w_;
  int h_;
  int pitch_;
  int rShift_;
  int gShift_;
  int bShift_;
};

// Pixels of a text's width in the 8x8 font at a scale.
inline int TextWidth(const std::string& text, int scale) {
  return static_cast<int>(text.size()) * 8 * scale;
}

}  // namespace kelvane
