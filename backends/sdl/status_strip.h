// Draws the status strip where the layout puts it.
#pragma once

#include <string>
#include <vector>

#include "backends/sdl/canvas.h"
#include "backends/sdl/window_layout.h"

namespace kelvane {

// The hint at the right of a strip under the picture.
inline constexpr char kHelpHint[] = "F1 help";

// The area the strip covers for these items (empty for a corner strip without items).
ScreenBox StripArea(const WindowLayout& layout, const std::vector<std::string>& items);

// Draws the strip: under the picture a line of the items and the help hint; in a margin the
// items one above the other at its foot; over the corner a box round the items.
void DrawStatusStrip(Canvas& canvas, const WindowLayout& layout,
                     const std::vector<std::string>& items);

}  // namespace kelvane
