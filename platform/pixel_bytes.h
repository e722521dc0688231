// Eight pixels of one byte of screen memory or font, leftmost in the most significant bit,
// spread out to the screen's one byte per pixel.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace kelvane {

// The eight pixel bytes (0 or 1) of each bit pattern, in screen order.
inline constexpr std::array<std::array<uint8_t, 8>, 256> kPixelBytes = [] {
  std::array<std::array<uint8_t, 8>, 256> table{};
  for (int b = 0; b < 256; ++b) {
    for (int bit = 0; bit < 8; ++bit) table[b][bit] = static_cast<uint8_t>((b >> (7 - bit)) & 1);
  }
  return table;
}();

// Writes the eight pixels of `bits` from `out` on.
inline void SpreadPixelByte(uint8_t bits, uint8_t* out) {
  std::memcpy(out, kPixelBytes[bits].data(), 8);
}

}  // namespace kelvane
