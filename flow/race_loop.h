// The race: the screen set-up, the passes, the clock and each yacht's turn.
#pragma once

namespace kelvane {

struct Game;

void SetUpRaceScreen(Game& g);
// One pass of the race loop. Throws RaceOver when the race ends.
void RacePass(Game& g);
void BoatTurn(Game& g);
void ShowRaceClock(Game& g);
// Who steers yacht b now: a player by the way of play (finished or not) ...
bool IsPlayerByMode(Game& g, int b);
// ... and whether the computer skipper takes this turn (computer by mode, or finished).
bool IsComputerSteered(Game& g, int b);

}  // namespace kelvane
