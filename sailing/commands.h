// The queued sail and rudder commands of a yacht steered from the keyboard.
#pragma once

namespace kelvane {

struct Game;

// Carries out at most one rudder and one sail command of yacht st.boat.
void ExecuteCommands(Game& g);

}  // namespace kelvane
