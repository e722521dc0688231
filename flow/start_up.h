// Start-up: title, boat names, the font, the random seed.
#pragma once

namespace kelvane {

struct Game;

// Clears nothing itself (the program driver gives each game a fresh state); shows the title,
// names the yachts, reads the font, takes the seed.
void StartProgram(Game& g);

}  // namespace kelvane
