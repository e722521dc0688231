// The race status of each yacht: early starts, the start, every left-hand rounding, the finish.
#pragma once

namespace kelvane {

struct Race;

// Advances legStatus of yacht st.boat from its bow point after a move.
void CheckMarkRounding(Race& race);
// The common actions at a start, a rounding and the finish.
void RecordLegChange(Race& race);

}  // namespace kelvane
