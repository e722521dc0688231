#include "screen/instructions.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void ShowInstructions(Game& g) { (void)g; }
void WaitForAnyKey(Game& g) { (void)g; }
void DrawHelmPicture(Game& g) { (void)g; }
void DrawHullPicture(Game& g) { (void)g; }
void DrawRudderPicture(Game& g) { (void)g; }
void DrawSailPicture(Game& g) { (void)g; }

}  // namespace kelvane
