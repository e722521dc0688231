// The help the window shows over the game (F1): the keys of the present way of play, the keys
// that are no command, and the window's own keys.
#pragma once

#include <string>
#include <vector>

#include "backends/sdl/canvas.h"
#include "backends/sdl/frame.h"

namespace kelvane {

// The help's lines for a way of play (0 one player, 1 watch, 2 two players, -1 not chosen
// yet: the watch and the unchosen show the one-player keys and both players' keys).
std::vector<std::string> HelpLines(int playMode);

// Draws `lines` over `box`: the picture dimmed, the text as large as fits, centred.
void DrawHelp(Canvas& canvas, const ScreenBox& box, const std::vector<std::string>& lines);

}  // namespace kelvane
