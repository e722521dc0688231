// What the backend is told while the race shows.
#pragma once

namespace kelvane {

struct Game;

// Tells the backend the race shows, with its way of play and race clock; `passBegun` at the
// beginning of a race pass.
void ShowRace(Game& g, bool passBegun = false);

}  // namespace kelvane
