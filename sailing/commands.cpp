#include "sailing/commands.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void ExecuteCommands(Game& g) { (void)g; }

}  // namespace kelvane
