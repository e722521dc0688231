// The race status of each yacht: early starts, the start, every left-hand rounding, the finish.
#pragma once

namespace kelvane {

struct Game;

// Advances legStatus of yacht st.boat from its bow point after a move.
void CheckMarkRounding(Game& g);
// The common actions at a start, a rounding and the finish.
void RecordLegChange(Game& g);

}  // namespace kelvane
