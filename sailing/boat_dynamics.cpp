#include "sailing/boat_dynamics.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void UpdateBoatDynamics(Game& g) { (void)g; }
void SetBoomAngle(Game& g) { (void)g; }
void AdvanceHalfStep(Game& g) { (void)g; }

}  // namespace kelvane
