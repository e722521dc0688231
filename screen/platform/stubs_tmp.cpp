/*
 * Gives VirtualPC's screen members bodies that draw, print and load nothing, so calls to them
 * leave its state unchanged. The queries answer with fixed blanks of the expected shape, except
 * Cell, which reads the text grid. A program can link these or the definitions in text_screen.cpp,
 * text_items.cpp and render.cpp, not both.
 */
#include "screen/platform/virtual_pc.h"
namespace kelvane {
void VirtualPC::SetGraphicsMode() {}
void VirtualPC::SetTextMode() {}
void VirtualPC::HideKeyLegend() {}
void VirtualPC::SetColours(int, int) {}
void VirtualPC::ClearScreen() {}
void VirtualPC::MoveCursor(int, int) {}
void VirtualPC::MoveCursor(int, int, bool) {}
void VirtualPC::ShowCursor(bool) {}
void VirtualPC::PrintText(const std::string&) {}
void VirtualPC::PrintNumber(float) {}
void VirtualPC::PrintTab(int) {}
void VirtualPC::PrintNewLine() {}
void VirtualPC::PrintFormatted(const std::string&, double) {}
void VirtualPC::Line(double, double, double, double, int) {}
void VirtualPC::LineTo(double, double, int) {}
void VirtualPC::Box(double, double, double, double, int) {}
void VirtualPC::FilledBox(double, double, double, double, int) {}
void VirtualPC::Plot(double, double, int) {}
void VirtualPC::Circle(double, double, double, int, std::optional<double>, std::optional<double>, std::optional<double>) {}
void VirtualPC::Paint(double, double, int, int) {}
void VirtualPC::Draw(const std::string&) {}
int VirtualPC::Pixel(int, int) const { return 0; }
// Opens no file; n must not be negative, as it becomes the vector's unsigned size.
std::vector<std::string> VirtualPC::ReadTextItems(const std::string&, int n) { return std::vector<std::string>(n); }
void VirtualPC::LoadPicture(const std::string&) {}
std::vector<uint8_t> VirtualPC::RenderRGB() const { return std::vector<uint8_t>(kWidth * kHeight * 3, 0); }
std::string VirtualPC::TextRow(int) const { return std::string(80, ' '); }
// Rows and columns count from 1 and are not checked here: with 80 columns, row 2, column 1 is
// index 80.
const TextCell& VirtualPC::Cell(int row, int col) const { return cells_[(row - 1) * kCols + col - 1]; }
void VirtualPC::SetPixel(int, int, int) {}
void VirtualPC::PutChar(char) {}
void VirtualPC::ScrollUp() {}
void VirtualPC::DrawCellGlyph(int, int) {}
void VirtualPC::EraseBackOne() {}
}
