#include "screen/vector_text.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void DrawText(Game& g) { (void)g; }

}  // namespace kelvane
