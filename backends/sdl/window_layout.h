// Where the window puts the 640x200 picture, the status strip and the skipper's guide.
#pragma once

#include <vector>

#include "backends/controls/frame.h"

namespace kelvane {

enum class StripPlace {
  kBelow,   // a line across the window under the picture (or in the bottom letterbox margin)
  kMargin,  // the items one above the other, at the foot of the left letterbox margin
  kCorner,  // over the picture's bottom left corner, for a few seconds after a change
};

struct WindowLayout {
  ScreenBox picture;  // the 4:3 box the picture fills
  ScreenBox strip;    // kBelow and kMargin: the strip's area; kCorner: the picture's box
  StripPlace place = StripPlace::kBelow;
  int textScale = 1;  // each pixel of the 8x8 font drawn as textScale x textScale
  ScreenBox guide;    // the guide's panel right of the picture; empty while it is hidden
};

// Pixels of the strip's height at a text scale of 1: one row of text with a margin.
constexpr int kStripHeight = 12;
// Characters of the longest strip item ("press a key", "speed 0.25x").
constexpr int kLongestStatusItem = 11;

// The text scale for a window of this width: 1 up to 1279 pixels, 2 from 1280, at most 4.
int TextScaleFor(int windowWidth);

// The least width of the guide's panel beside a picture area `height` pixels tall.
int GuidePanelWidth(int height);

// The layout of a window of the given size: a window keeps the strip under the picture; full
// screen puts it in a letterbox margin where there is room, else over the picture's corner.
// With the guide, a window and full screen alike put the picture at the left edge, the panel
// right of it, at least GuidePanelWidth of the picture area's height wide (the picture is made
// smaller when there is not that much room beside it), and the strip under both.
WindowLayout LayOutWindow(int windowWidth, int windowHeight, bool fullScreen, bool guide = false);

// The default size of a window that fits in a desktop of the given usable size (0 x 0 when
// not known): a picture 1280 wide with the strip under it (and the guide's panel beside it),
// smaller if need be.
void DefaultWindowSize(int desktopWidth, int desktopHeight, int& w, int& h, bool guide = false);

// Whether a window of w x h with its top left at (x, y) lies wholly on one of the displays
// (their bounds on the desktop): a remembered place is kept only then, else the window is
// centred.
bool WhollyOnADisplay(int x, int y, int w, int h, const std::vector<ScreenBox>& displays);

}  // namespace kelvane
