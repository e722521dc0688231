// The wind that wanders over the course, and the wind shadow a yacht casts.
#pragma once

namespace kelvane {

struct Game;

// Once per race pass: wind shifts from the gun on, speed wander, the arrow redrawn.
void UpdateWind(Game& g);
// Is yacht st.boat in the other's shadow? If so sets `apparentWind` to 0 and inWindShadow to 1,
// and shows the wedge, the message and the tune. `wind` is the wind direction of this move.
void CheckWindShadow(Game& g, float wind, float& apparentWind);

}  // namespace kelvane
