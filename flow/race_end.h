// The end of a race: the winner, the taunt, the time breakdown, and the race-again question.
#pragma once

namespace kelvane {

struct Game;

void EndRaceAfterFinish(Game& g);
// Returns true when the player wants another race.
bool EndMatch(Game& g);
void ShowMessageLine(Game& g);
void FormatRaceTime(Game& g);

}  // namespace kelvane
