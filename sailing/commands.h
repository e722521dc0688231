// The queued sail and rudder commands of a yacht steered from the keyboard.
#pragma once

namespace kelvane {

struct Race;

// Carries out at most one rudder and one sail command of yacht st.boat.
void ExecuteCommands(Race& race);

// The nearest of the ten tension settings (10 degrees each) to `tension`, halves going up;
// "T" and "L" step from it. Not held within 0..9.
float NearestTensionSetting(float tension);

}  // namespace kelvane
