// The 8x8 character cells' own bitmap font: the 95 printable characters.
#pragma once

#include <array>
#include <cstdint>

namespace kelvane {

// Eight rows, top first; in each row the most significant bit is the leftmost pixel.
using GlyphBits = std::array<uint8_t, 8>;

// The glyph of a character; codes outside 32..126 show as a blank.
const GlyphBits& BitmapGlyph(char c);

}  // namespace kelvane
