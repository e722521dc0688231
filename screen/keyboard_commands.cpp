#include "screen/keyboard_commands.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void PollKeyboard(Game& g) { (void)g; }
void ShowMarkersLine(Game& g) { (void)g; }
void PauseThenShowMarkersLine(Game& g) { (void)g; }
void ShowMarkerCount(Game& g) { (void)g; }

}  // namespace kelvane
