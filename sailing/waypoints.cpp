#include "sailing/waypoints.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void UpdateWaypoint(Game& g) { (void)g; }

}  // namespace kelvane
