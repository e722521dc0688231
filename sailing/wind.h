// The wind that wanders over the course, and the wind shadow a yacht casts.
#pragma once

#include <string>

#include "model/race_seam.h"

namespace kelvane {

struct Race;
struct RaceState;

// Once per race pass: wind shifts from the gun on, speed wander, the arrow redrawn.
void UpdateWind(Race& race);
// Is yacht st.boat in the other's shadow? If so sets `apparentWind` to 0 and inWindShadow to 1,
// and shows the wedge, the message and the tune. `wind` is the wind direction of this move.
void CheckWindShadow(Race& race, float wind, float& apparentWind);

// How far the shadow reaches downwind of the shadowing yacht's mid point, course units.
inline constexpr float kShadowLength = 50;
// The edges of the shadow wedge for a wind blowing toward `wind`.
ShadowWedge ShadowWedgeAngles(float wind);
// The top-line message while yacht b is in the other's shadow, padded to 62 characters: the
// race's line (lineText), put together anew.
const std::string& WindShadowMessage(RaceState& st, int b);

}  // namespace kelvane
