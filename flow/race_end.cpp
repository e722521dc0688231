#include "flow/race_end.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void EndRaceAfterFinish(Game& g) { (void)g; }
bool EndMatch(Game& g) { (void)g; return false; }
void ShowMessageLine(Game& g) { (void)g; }
void FormatRaceTime(Game& g) { (void)g; }

}  // namespace kelvane
