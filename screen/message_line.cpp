/*
 * Centres a message about column 31 by stepping back half its length: 20 characters start at
 * column 21, and 60 or more at column 1.
 */
#include "screen/message_line.h"

#include <algorithm>

#include "platform/numbers.h"
#include "screen/game.h"

namespace kelvane {

void ShowMessageLine(VirtualPC& pc, int row, const std::string& text) {
  const long col = RoundNearest(31 - static_cast<double>(text.size()) * 0.5);
  pc.MoveCursor(row, static_cast<int>(std::max(1L, col)));
  pc.PrintText(text);
  pc.Line(10, 8 * row, 498, 8 * row, 0);
}

void ShowMessageLine(Game& g) {
  ShowMessageLine(g.pc, g.st.messageRow, g.st.messageText);
}

}  // namespace kelvane
