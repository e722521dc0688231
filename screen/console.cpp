#include "screen/console.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void UpdateConsole(Game& g) { (void)g; }
void UpdateSternView(Game& g) { (void)g; }
void DrawWindArrow(Game& g) { (void)g; }

}  // namespace kelvane
