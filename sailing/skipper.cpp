#include "sailing/skipper.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void RunComputerSkipper(Game& g) { (void)g; }
void SteerForWaypoint(Game& g, float t) { (void)g; (void)t; }
void SteerDownwind(Game& g, float t) { (void)g; (void)t; }
void SailBeat(Game& g, float d, float t, float u) { (void)g; (void)d; (void)t; (void)u; }
void StepRudderLeft(Game& g) { (void)g; }
void StepRudderRight(Game& g) { (void)g; }
void TrimSailsToWind(Game& g) { (void)g; }

}  // namespace kelvane
