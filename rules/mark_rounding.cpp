#include "rules/mark_rounding.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void CheckMarkRounding(Game& g) { (void)g; }
void RecordLegChange(Game& g) { (void)g; }

}  // namespace kelvane
