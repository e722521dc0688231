// A message line centred over the race screen (and over the end of a match).
#pragma once

#include <string>

namespace kelvane {

class VirtualPC;
struct Game;

// `text` centred on text row `row` about column 31, and the pixel row at 8 x row cleared
// across the course.
void ShowMessageLine(VirtualPC& pc, int row, const std::string& text);
// messageText at messageRow.
void ShowMessageLine(Game& g);

}  // namespace kelvane
