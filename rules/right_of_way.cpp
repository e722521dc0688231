#include "rules/right_of_way.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void CheckRightOfWay(Game& g) { (void)g; }

}  // namespace kelvane
