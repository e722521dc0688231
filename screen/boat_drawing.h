// Each yacht on the course: an outline pointing along its heading and a trail of dots.
#pragma once

namespace kelvane {

struct Game;

void MoveBoatMarker(Game& g);
void DrawBoatMarker(Game& g);
void DrawBothBoatMarkers(Game& g);
// The outline at course point (x, y) with heading h in `colour`; `centreLine` draws on to the
// position point (boat 1, and every erase).
void DrawBoatOutline(Game& g, float x, float y, float h, int colour, bool centreLine);

}  // namespace kelvane
