#include "flow/race_loop.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void SetUpRaceScreen(Game& g) { (void)g; }
void RacePass(Game& g) { (void)g; }
void BoatTurn(Game& g) { (void)g; }
void ShowRaceClock(Game& g) { (void)g; }
bool IsPlayerByMode(Game& g, int b) { (void)g; (void)b; return false; }
bool IsComputerSteered(Game& g, int b) { (void)g; (void)b; return false; }

}  // namespace kelvane
