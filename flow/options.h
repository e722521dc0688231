// The instructions question, the match options, and the buoy dots.
#pragma once

namespace kelvane {

struct Game;

// Returns true when the player wants the instructions.
bool AskForInstructions(Game& g);
void ChooseOptions(Game& g);
void DrawMarkFilled(Game& g);  // buoy at course point (workX, workY)
void DrawMarkHollow(Game& g);

}  // namespace kelvane
