/*
 * Compares each picture with a kept copy, row by row, then keeps the new one for the next call.
 */
#include "backends/controls/row_changes.h"

#include <cstring>

#include "platform/virtual_pc.h"

namespace kelvane {

std::vector<int> RowChanges::Take(const std::vector<uint8_t>& rgb) {
  constexpr std::size_t kRowBytes = static_cast<std::size_t>(VirtualPC::kWidth) * 3;
  std::vector<int> rows;
  // A picture of another size counts as new throughout, and memcmp is then never reached with an
  // old copy that is too short.
  const bool first = last_.size() != rgb.size();
  for (int y = 0; y < VirtualPC::kHeight; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kRowBytes;
    if (at + kRowBytes > rgb.size()) break;
    if (first || std::memcmp(rgb.data() + at, last_.data() + at, kRowBytes) != 0) rows.push_back(y);
  }
  last_ = rgb;
  return rows;
}

}  // namespace kelvane
