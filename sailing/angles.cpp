/*
 * Gives constant results: each angle function discards its arguments and returns zero or an
 * empty-brace Vector or Polar, touching no shared state, so call order is irrelevant.
 */
#include "sailing/angles.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
float ReduceAngle(float a) { (void)a; return 0; }
float NormaliseAngle(float a) { (void)a; return 0; }
float NormaliseAnglePositive(float a) { (void)a; return 0; }
Vector PolarToVector(float radius, float angle) { (void)radius; (void)angle; return {}; }
Polar VectorToPolar(float x, float y) { (void)x; (void)y; return {}; }
float ArcSine(float x) { (void)x; return 0; }

}  // namespace kelvane
