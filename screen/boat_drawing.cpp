#include "screen/boat_drawing.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void TakeSnapshot(Game& g) { (void)g; }
void MoveBoatMarker(Game& g) { (void)g; }
void DrawBoatMarker(Game& g) { (void)g; }
void DrawBothBoatMarkers(Game& g) { (void)g; }
void DrawBoatOutline(Game& g, float x, float y, float h, int colour, bool centreLine) { (void)g; (void)x; (void)y; (void)h; (void)colour; (void)centreLine; }

}  // namespace kelvane
