#include "flow/options.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
bool AskForInstructions(Game& g) { (void)g; return false; }
void ChooseOptions(Game& g) { (void)g; }
void DrawMarkFilled(Game& g) { (void)g; }
void DrawMarkHollow(Game& g) { (void)g; }

}  // namespace kelvane
