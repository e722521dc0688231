// The rows of the 640x200 picture that changed since the last look, found by comparing the
// picture with a copy of the one seen before: what a present redraws.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

class RowChanges {
 public:
  // The rows of `rgb` (640x200, three bytes a pixel) that differ from the picture seen last,
  // top to bottom (every row the first time); `rgb` is then the picture seen last.
  std::vector<int> Take(const std::vector<uint8_t>& rgb);

 private:
  std::vector<uint8_t> last_;
};

}  // namespace kelvane
