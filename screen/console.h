// The helm console of each yacht (helm view, plan view, readings) and the wind arrow.
#pragma once

namespace kelvane {

struct Game;

void UpdateConsole(Game& g);
void UpdateSternView(Game& g);
void DrawWindArrow(Game& g);

}  // namespace kelvane
