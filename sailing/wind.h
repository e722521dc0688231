// The wind that wanders over the course, and the wind shadow a yacht casts.
#pragma once

#include <string>

namespace kelvane {

struct Game;
struct RaceState;

// Once per race pass: wind shifts from the gun on, speed wander, the arrow redrawn.
void UpdateWind(Game& g);
// Is yacht st.boat in the other's shadow? If so sets `apparentWind` to 0 and inWindShadow to 1,
// and shows the wedge, the message and the tune. `wind` is the wind direction of this move.
void CheckWindShadow(Game& g, float wind, float& apparentWind);

// The edges of the shadow wedge for a wind blowing toward `wind`, each in (0, 2 Pi]: the arc
// runs counter-clockwise from `start` to `end`.
struct ShadowWedge {
  float start = 0;
  float end = 0;
};
ShadowWedge ShadowWedgeAngles(float wind);
// The top-line message while yacht b is in the other's shadow, padded to 62 characters.
std::string WindShadowMessage(const RaceState& st, int b);

}  // namespace kelvane
