#include "flow/program.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void RunProgram(Game& g) { (void)g; }

}  // namespace kelvane
