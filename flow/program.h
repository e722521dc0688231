// The chain of a game from start-up to the race-again question, kept in one place.
#pragma once

namespace kelvane {

struct Game;

// Runs games until the player declines another race. Ends by returning normally; a closed
// window or a used-up script ends it by ProgramExit.
void RunProgram(Game& g);

}  // namespace kelvane
