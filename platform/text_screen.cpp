// The screens and the 80x25 text grid. In graphics each character is also drawn into the
// pixels of its 8x8 cell, white on black; in text mode the grid with its colours is the screen.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "platform/bitmap_font.h"
#include "platform/number_format.h"
#include "platform/pixel_bytes.h"
#include "platform/virtual_pc.h"

namespace kelvane {

void VirtualPC::SetGraphicsMode() {
  graphicsMode_ = true;
  ClearScreen();
}

void VirtualPC::SetTextMode() {
  graphicsMode_ = false;
  ClearScreen();
}

// There is no function-key line on this machine's screen; the game still asks for it gone.
void VirtualPC::HideKeyLegend() {}

void VirtualPC::SetColours(int fg, int bg) {
  if (fg < 0 || fg > 15 || bg < 0 || bg > 7) {
    throw IllegalFunctionCall("COLOR " + std::to_string(fg) + "," + std::to_string(bg));
  }
  fg_ = fg;
  bg_ = bg;
}

void VirtualPC::ClearScreen() {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  const TextCell blank{' ', static_cast<uint8_t>(graphicsMode_ ? 7 : fg_),
                       static_cast<uint8_t>(graphicsMode_ ? 0 : bg_)};
  cells_.fill(blank);
  cursorRow_ = 1;
  cursorCol_ = 1;
  Touch();
}

void VirtualPC::MoveCursor(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) {
    throw IllegalFunctionCall("LOCATE " + std::to_string(row) + "," + std::to_string(col));
  }
  cursorRow_ = row;
  cursorCol_ = col;
  Touch();
}

void VirtualPC::MoveCursor(int row, int col, bool cursorVisible) {
  MoveCursor(row, col);
  ShowCursor(cursorVisible);
}

void VirtualPC::ShowCursor(bool visible) {
  if (visible != cursorVisible_) {
    cursorVisible_ = visible;
    Touch();
  }
}

namespace {

// Every character's 8x8 cell spread out to pixel bytes, a row of eight at a time.
using CellPixels = std::array<std::array<uint8_t, 8>, 8>;
using AllCellPixels = std::array<CellPixels, 256>;

// Spread out when first asked for; kept out of line, so that a cell's drawing pays only for
// the call.
[[gnu::noinline]] const AllCellPixels& SpreadGlyphs() {
  static const AllCellPixels cells = [] {
    AllCellPixels all{};
    for (int code = 0; code < 256; ++code) {
      const GlyphBits& bits = BitmapGlyph(static_cast<char>(code));
      for (int dy = 0; dy < 8; ++dy) all[code][dy] = kPixelBytes[bits[dy]];
    }
    return all;
  }();
  return cells;
}

// Writes the eight rows of a glyph's pixels into the screen from its top left pixel on.
void WriteGlyph(const CellPixels& glyph, uint8_t* line) {
  for (int dy = 0; dy < 8; ++dy, line += VirtualPC::kWidth) std::memcpy(line, glyph[dy].data(), 8);
}

}  // namespace

void VirtualPC::DrawCellGlyph(int row, int col) {
  WriteGlyph(SpreadGlyphs()[static_cast<unsigned char>(CellAt(row, col).ch)],
             &pixels_[static_cast<std::size_t>(((row - 1) * kWidth + (col - 1)) * 8)]);
}

// The characters that fit on the cursor's row are written together, as PutChar would write
// them one by one.
void VirtualPC::PrintText(std::string_view s) {
  const char* at = s.data();
  const char* const end = at + s.size();
  while (at != end) {
    if (cursorCol_ > kCols) PrintNewLine();  // the wrap left waiting by column 80
    const int n = static_cast<int>(std::min<std::ptrdiff_t>(end - at, kCols + 1 - cursorCol_));
    const uint8_t fg = static_cast<uint8_t>(graphicsMode_ ? 7 : fg_);
    const uint8_t bg = static_cast<uint8_t>(graphicsMode_ ? 0 : bg_);
    TextCell* cell = &CellAt(cursorRow_, cursorCol_);
    for (int k = 0; k < n; ++k) cell[k] = TextCell{at[k], fg, bg};
    if (graphicsMode_) {
      const AllCellPixels& glyphs = SpreadGlyphs();
      uint8_t* line =
          &pixels_[static_cast<std::size_t>(((cursorRow_ - 1) * kWidth + (cursorCol_ - 1)) * 8)];
      for (int k = 0; k < n; ++k, line += 8)
        WriteGlyph(glyphs[static_cast<unsigned char>(at[k])], line);
    }
    at += n;
    cursorCol_ += n;
    for (int k = 0; k < n; ++k) Touch();
  }
}

void VirtualPC::PrintNumber(float v) {
  PrintText(NumberText(v) + " ");
}

void VirtualPC::PrintTab(int col) {
  if (col < 1) col = 1;
  if (col > kCols) col = kCols;
  if (cursorCol_ > col) PrintNewLine();
  while (cursorCol_ < col) PutChar(' ');
}

void VirtualPC::PrintNewLine() {
  cursorCol_ = 1;
  if (cursorRow_ == kRows) {
    ScrollUp();
  } else {
    ++cursorRow_;
  }
  Touch();
}

void VirtualPC::PrintFormatted(const std::string& format, double v) {
  PrintText(FormatNumber(format, v));
}

void VirtualPC::PutChar(char c) {
  if (cursorCol_ > kCols) PrintNewLine();  // the wrap left waiting by column 80
  TextCell& cell = CellAt(cursorRow_, cursorCol_);
  cell.ch = c;
  cell.fg = static_cast<uint8_t>(graphicsMode_ ? 7 : fg_);
  cell.bg = static_cast<uint8_t>(graphicsMode_ ? 0 : bg_);
  if (graphicsMode_) DrawCellGlyph(cursorRow_, cursorCol_);
  ++cursorCol_;
  Touch();
}

void VirtualPC::EraseBackOne() {
  if (cursorCol_ > 1) {
    --cursorCol_;
  } else if (cursorRow_ > 1) {
    --cursorRow_;
    cursorCol_ = kCols;
  } else {
    return;
  }
  CellAt(cursorRow_, cursorCol_).ch = ' ';
  if (graphicsMode_) DrawCellGlyph(cursorRow_, cursorCol_);
  Touch();
}

void VirtualPC::ScrollUp() {
  std::copy(cells_.begin() + kCols, cells_.end(), cells_.begin());
  const TextCell blank{' ', static_cast<uint8_t>(graphicsMode_ ? 7 : fg_),
                       static_cast<uint8_t>(graphicsMode_ ? 0 : bg_)};
  std::fill(cells_.end() - kCols, cells_.end(), blank);
  // In graphics the whole picture moves up one text row.
  std::copy(pixels_.begin() + 8 * kWidth, pixels_.end(), pixels_.begin());
  std::fill(pixels_.end() - 8 * kWidth, pixels_.end(), uint8_t{0});
  Touch();
}

std::string VirtualPC::TextRow(int row) const {
  if (row < 1 || row > kRows) throw std::out_of_range("text row " + std::to_string(row));
  std::string text(kCols, ' ');
  for (int col = 1; col <= kCols; ++col) text[col - 1] = Cell(row, col).ch;
  return text;
}

const TextCell& VirtualPC::Cell(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) {
    throw std::out_of_range("text cell " + std::to_string(row) + "," + std::to_string(col));
  }
  return cells_[static_cast<std::size_t>((row - 1) * kCols + (col - 1))];
}

}  // namespace kelvane
