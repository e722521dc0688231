// The force model of wind on the sails that moves a yacht one pass.
#pragma once

#include "model/angles.h"

namespace kelvane {

// A yacht whose heeling force is at its cap capsizes once its heel reaches this either way.
inline constexpr float kCapsizeHeel = 0.3125f * kPi;

struct Race;
struct RaceState;

// Moves yacht st.boat one pass: drive, heel, drag, speed, turn and two half-steps. Throws
// RaceOver (through the incident routines) when the yacht capsizes or collides.
void UpdateBoatDynamics(Race& race);
// Places the boom of yacht st.boat for its tension, heading and the wind; also in workValue.
void SetBoomAngle(RaceState& st);
// Moves yacht st.boat half of one pass's distance along its heading.
void AdvanceHalfStep(RaceState& st);

}  // namespace kelvane
