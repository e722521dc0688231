// The help the window shows over the game (F1), drawn over the picture.
#pragma once

#include <string>
#include <vector>

#include "backends/controls/frame.h"
#include "backends/controls/help_lines.h"
#include "backends/sdl/canvas.h"

namespace kelvane {

// Draws `lines` over `box`: the picture dimmed, the text as large as fits, centred.
void DrawHelp(Canvas& canvas, const ScreenBox& box, const std::vector<std::string>& lines);

}  // namespace kelvane
