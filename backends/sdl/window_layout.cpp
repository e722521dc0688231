/*
 * Shares out the window's pixels between picture, strip and guide, and works out a first window
 * size and whether a remembered place still fits. The layout and the default size use the same
 * strip height, text scale and panel width, so a change to one of these must suit both.
 */
#include "backends/sdl/window_layout.h"

#include <algorithm>

namespace kelvane {

int TextScaleFor(int windowWidth) {
  return std::clamp(windowWidth / 640, 1, 4);
}

int GuidePanelWidth(int height) {
  return std::max(height, 0) / 2;
}

WindowLayout LayOutWindow(int windowWidth, int windowHeight, bool fullScreen, bool guide) {
  WindowLayout layout;
  const int w = std::max(windowWidth, 0);
  const int h = std::max(windowHeight, 0);
  layout.textScale = TextScaleFor(w);
  const int stripH = kStripHeight * layout.textScale;
  if (guide) {
    const int above = std::max(h - stripH, 0);
    // The panel's least width is set aside before the picture is fitted. A 1760 x 984 window has a
    // strip of 24, leaving 960 above it, a panel of 480 and 1280 for the picture. Whatever width
    // the picture leaves unused goes to the panel.
    layout.picture = FitScreenBox(std::max(w - GuidePanelWidth(above), 0), above);
    layout.picture.x = 0;
    const int right = layout.picture.w;
    if (layout.picture.w > 0) layout.guide = ScreenBox{right, 0, w - right, above};
    layout.strip = ScreenBox{0, above, w, h - above};
    layout.place = StripPlace::kBelow;
    return layout;
  }
  if (!fullScreen) {
    const int above = std::max(h - stripH, 0);
    layout.picture = FitScreenBox(w, above);
    layout.strip = ScreenBox{0, above, w, h - above};
    layout.place = StripPlace::kBelow;
    return layout;
  }
  layout.picture = FitScreenBox(w, h);
  const ScreenBox& p = layout.picture;
  const int below = h - (p.y + p.h);
  if (below >= stripH) {
    layout.strip = ScreenBox{0, h - stripH, w, stripH};
    layout.place = StripPlace::kBelow;
    return layout;
  }
  // The side margin, with smaller text if need be.
  for (int s = layout.textScale; s >= 1; --s) {
    // An item needs 11 * 8 + 4 = 92 pixels at scale 1. With a left margin of 240 and a scale of 3,
    // 276 is too much but 184 at scale 2 fits, so the text scale drops to 2.
    if (p.x >= (kLongestStatusItem * 8 + 4) * s) {
      layout.strip = ScreenBox{0, 0, p.x, h};
      layout.place = StripPlace::kMargin;
      layout.textScale = s;
      return layout;
    }
  }
  {
    layout.strip = p;
    layout.place = StripPlace::kCorner;
  }
  return layout;
}

void DefaultWindowSize(int desktopWidth, int desktopHeight, int& w, int& h, bool guide) {
  if (guide) {
    // The picture's width a multiple of 4, so that its height is whole; the panel beside it.
    auto sizeFor = [&](int pictureWidth) {
      const int above = pictureWidth / 4 * 3;
      w = pictureWidth + GuidePanelWidth(above);
      h = above + kStripHeight * TextScaleFor(w);
    };
    sizeFor(1280);
    if (desktopWidth <= 0 || desktopHeight <= 0) return;
    if (desktopWidth >= w && desktopHeight >= h) return;
    const double scale = std::min(desktopWidth * 0.9 / w, desktopHeight * 0.9 / h);
    // Sizes are worked out afresh from the picture's width because the text scale may drop. A 1366
    // x 768 desktop gives 894, cut to 892, and so a window of 1226 x 681. The floor of 320 holds
    // even on a desktop too small for it.
    sizeFor(std::max(320, static_cast<int>(1280 * scale)) / 4 * 4);
    return;
  }
  w = 1280;
  auto heightFor = [](int width) { return width * 3 / 4 + kStripHeight * TextScaleFor(width); };
  h = heightFor(w);
  if (desktopWidth <= 0 || desktopHeight <= 0) return;
  if (desktopWidth >= w && desktopHeight >= h) return;
  // The largest width that leaves a tenth of the desktop free around it.
  const double scale = std::min(desktopWidth * 0.9 / w, desktopHeight * 0.9 / h);
  w = std::max(320, static_cast<int>(w * scale));
  h = heightFor(w);
}

bool WhollyOnADisplay(int x, int y, int w, int h, const std::vector<ScreenBox>& displays) {
  if (w <= 0 || h <= 0) return false;
  // In 64 bits: neither the remembered place nor a display's bounds can overflow a sum.
  const long long right = static_cast<long long>(x) + w;
  const long long bottom = static_cast<long long>(y) + h;
  // Touching a display's edge still counts as inside, but a window straddling two displays lies
  // wholly on neither. An empty list gives false.
  return std::any_of(displays.begin(), displays.end(), [&](const ScreenBox& d) {
    return x >= d.x && y >= d.y && right <= static_cast<long long>(d.x) + d.w &&
           bottom <= static_cast<long long>(d.y) + d.h;
  });
}

}  // namespace kelvane
