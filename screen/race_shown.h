// What the backend is told while the race shows.
#pragma once

namespace kelvane {

struct Game;

// Tells the backend the race shows, with its way of play and race clock.
void ShowRace(Game& g);

}  // namespace kelvane
