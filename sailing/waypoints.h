// The point of the course each yacht steers for, and the passes it needs to get there.
#pragma once

namespace kelvane {

struct Race;

// For yacht st.boat: sets pointBX/pointBY, polarRadius, polarAngle and passesToWaypoint; stops a
// yacht that has finished (legStatus 17 -> 27).
void UpdateWaypoint(Race& race);

}  // namespace kelvane
