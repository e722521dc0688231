/*
 * Draws the status items in the place the layout chose, at its text scale. StripArea settles the
 * box, and DrawStatusStrip fills that box before writing in it. Both use Joined for a one-line
 * strip, so the corner box is measured on the very text drawn.
 */
#include "backends/sdl/status_strip.h"

#include <algorithm>

namespace kelvane {

namespace {

std::string Joined(const std::vector<std::string>& items) {
  std::string line;
  for (const std::string& item : items) line += (line.empty() ? "" : "   ") + item;
  return line;
}

}  // namespace

ScreenBox StripArea(const WindowLayout& layout, const std::vector<std::string>& items) {
  if (layout.place != StripPlace::kCorner) return layout.strip;
  if (items.empty()) return ScreenBox{};
  const int s = layout.textScale;
  const int h = kStripHeight * s;
  // The extra 4 * s is a margin of 2 * s on either side of the text. The box stands on the
  // picture's bottom edge and is never wider than the picture.
  const int w = TextWidth(Joined(items), s) + 4 * s;
  const ScreenBox& p = layout.picture;
  return ScreenBox{p.x, p.y + p.h - h, std::min(w, p.w), h};
}

void DrawStatusStrip(Canvas& canvas, const WindowLayout& layout,
                     const std::vector<std::string>& items) {
  const int s = layout.textScale;
  const uint32_t ink = canvas.Pack(255, 255, 85);
  const uint32_t quiet = canvas.Pack(170, 170, 170);
  const ScreenBox area = StripArea(layout, items);
  switch (layout.place) {
    case StripPlace::kBelow: {
      canvas.Fill(area, canvas.Pack(24, 24, 24));
      const int y = area.y + (area.h - 8 * s) / 2;
      canvas.Text(area.x + 4 * s, y, Joined(items), s, ink);
      canvas.Text(area.x + area.w - TextWidth(kHelpHint, s) - 4 * s, y, kHelpHint, s, quiet);
      break;
    }
    case StripPlace::kMargin: {
      canvas.Fill(area, canvas.Pack(0, 0, 0));
      // Stacks the rows so that the last one ends at the foot: three items at scale 2 start 72
      // pixels above it.
      int y = area.y + area.h - kStripHeight * s * static_cast<int>(items.size());
      for (const std::string& item : items) {
        canvas.Text(area.x + 4 * s, y + 2 * s, item, s, ink);
        y += kStripHeight * s;
      }
      break;
    }
    case StripPlace::kCorner:
      if (items.empty()) break;
      canvas.Fill(area, canvas.Pack(24, 24, 24));
      canvas.Text(area.x + 2 * s, area.y + 2 * s, Joined(items), s, ink);
      break;
  }
}

}  // namespace kelvane
