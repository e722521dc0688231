// The end of a race: the winner, the taunt, the time breakdown, and the race-again question.
#pragma once

namespace kelvane {

struct Game;

// Game seconds the race-again question shows before a key counts: keys typed in them are
// thrown away.
inline constexpr double kRaceAgainGuardSeconds = 1.0;

// Both yachts have finished: the fanfare and the winner by finishing times (st.outcomeCode).
void EndRaceAfterFinish(Game& g);
// Names the winner of st.outcomeCode, shows the time breakdown and asks for another race.
// Returns true when the player wants one.
bool EndMatch(Game& g);
void FormatRaceTime(Game& g);

}  // namespace kelvane
