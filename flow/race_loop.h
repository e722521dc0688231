// The race: the screen set-up, the passes, the clock and each yacht's turn.
#pragma once

namespace kelvane {

struct Game;
struct RaceState;

// Tells the front end the race shows, with its way of play and race clock; `passBegun` at the
// beginning of a race pass.
void ShowRace(Game& g, bool passBegun = false);
// A pass has advanced the race clock: the pass's pause, then the front end and the watchers
// are told; ends the program (status 3) at the pass limit.
void BeginRacePass(Game& g);
void SetUpRaceScreen(Game& g);
// One pass of the race loop. Throws RaceOver when the race ends.
void RacePass(Game& g);
void BoatTurn(Game& g);
void ShowRaceClock(Game& g);
// Who steers yacht b now: a player by the way of play (finished or not) ...
bool IsPlayerByMode(const RaceState& st, int b);
// ... and whether the computer skipper takes this turn (computer by mode, or finished).
bool IsComputerSteered(const RaceState& st, int b);

}  // namespace kelvane
