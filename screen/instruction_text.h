// The text of the instruction pages: 16 blocks of rows, shown strictly in order.
#pragma once

#include <span>
#include <string_view>

namespace kelvane {

// One row of a page. The first character of the text is its markup:
//   '^'  a key: printed as a blank, the key, a blank, then the rest, from column 1;
//   '\'  printed without the backslash from column 1;
//   else printed whole, centred on the row.
struct InstructionRow {
  int row;
  std::string_view text;
};

inline constexpr int kInstructionBlockCount = 16;

// Block k (1..16) of the pages.
std::span<const InstructionRow> InstructionBlock(int k);

}  // namespace kelvane
