#include "sailing/wind.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void UpdateWind(Game& g) { (void)g; }
void CheckWindShadow(Game& g, float wind, float& apparentWind) { (void)g; (void)wind; (void)apparentWind; }

}  // namespace kelvane
