// What a backend shows: the graphics screen in black and white, or the text screen in the
// sixteen colours of the colour adapter.
#include "platform/bitmap_font.h"
#include "platform/virtual_pc.h"

namespace kelvane {
namespace {

struct Rgb {
  uint8_t r, g, b;
};

// The colour adapter's sixteen text colours: eight dark ones and their bright partners
// (colour 6 is brown rather than dark yellow).
constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

}  // namespace

std::vector<uint8_t> VirtualPC::RenderRGB() const {
  std::vector<uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
  if (graphicsMode_) {
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      const uint8_t v = pixels_[i] ? 0xFF : 0x00;
      rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = v;
    }
    return rgb;
  }
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const TextCell& cell = Cell(row, col);
      const GlyphBits& bits = BitmapGlyph(cell.ch);
      const Rgb fg = kPalette[cell.fg & 15];
      const Rgb bg = kPalette[cell.bg & 7];
      for (int dy = 0; dy < 8; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
          const bool lit = (bits[dy] >> (7 - dx)) & 1u;
          const Rgb c = lit ? fg : bg;
          const std::size_t at =
              3 * (static_cast<std::size_t>((row - 1) * 8 + dy) * kWidth + (col - 1) * 8 + dx);
          rgb[at] = c.r;
          rgb[at + 1] = c.g;
          rgb[at + 2] = c.b;
        }
      }
    }
  }
  return rgb;
}

}  // namespace kelvane
