// The instructions question and the match options.
#pragma once

namespace kelvane {

struct Game;

// Returns true when the player wants the instructions.
bool AskForInstructions(Game& g);
void ChooseOptions(Game& g);

}  // namespace kelvane
