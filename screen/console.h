// The helm console of each yacht (helm view, plan view, readings) and the wind arrow.
#pragma once

namespace kelvane {

struct Game;

void UpdateConsole(Game& g);
void UpdateSternView(Game& g);
// The wind arrow in drawColour, and the wind speed when it is drawn rather than erased.
void DrawWindArrow(Game& g);
// The same in `colour`: 1 draws, 0 erases.
void DrawWindArrow(Game& g, int colour);

}  // namespace kelvane
