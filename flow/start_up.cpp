#include "flow/start_up.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void StartProgram(Game& g) { (void)g; }
void FlushKeys(Game& g) { (void)g; }

}  // namespace kelvane
