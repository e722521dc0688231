// The force model of wind on the sails that moves a yacht one pass.
#pragma once

namespace kelvane {

struct Game;

// Moves yacht st.boat one pass: drive, heel, drag, speed, turn and two half-steps. Throws
// RaceOver (through the incident routines) when the yacht capsizes or collides.
void UpdateBoatDynamics(Game& g);
// Places the boom of yacht st.boat for its tension, heading and the wind; also in workValue.
void SetBoomAngle(Game& g);
// Moves yacht st.boat half of one pass's distance along its heading.
void AdvanceHalfStep(Game& g);

}  // namespace kelvane
