// The race: the screen set-up, the passes, the clock and each yacht's turn.
#pragma once

namespace kelvane {

struct Game;

// A pass has advanced the race clock: the pass's pause, then the backend and the watcher are
// told; ends the program (status 3) at the pass limit, or where the race goes no further
// (flow/race_limit.h).
void BeginRacePass(Game& g);
void SetUpRaceScreen(Game& g);
// One pass of the race loop. Throws RaceOver when the race ends.
void RacePass(Game& g);
void BoatTurn(Game& g);
void ShowRaceClock(Game& g);

}  // namespace kelvane
