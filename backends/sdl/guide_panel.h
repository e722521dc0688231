// The skipper's guide drawn in its panel beside the picture (F2): a title, the race, each
// yacht's facts (the player's yacht first, as the guide orders them) and the latest events,
// wrapped to the panel's width in a font as large as the panel's height allows.
#pragma once

#include <string>
#include <vector>

#include "backends/controls/frame.h"
#include "backends/sdl/canvas.h"
#include "backends/sdl/guide_font.h"
#include "backends/sdl/guide_rows.h"
#include "screen/showing.h"

namespace kelvane {

// The title at the top of the panel.
inline constexpr char kGuideTitle[] = "Skipper's guide";
inline constexpr char kGuideHint[] = "F2 hides it";

// The guide's rows as they fit a panel: the line height chosen, and the rows (the oldest
// events left out when even the smallest text would not hold them all).
struct GuidePage {
  int lineHeight = 0;
  std::vector<GuideRow> rows;
};

// The line height for a panel of this size: a thirty-fourth of its height, or a twentieth of
// its width when that is less, from 10 to 40 pixels.
int GuideLineHeight(int panelWidth, int panelHeight);

// `lines` wrapped to `width` as rows that fit in `height` pixels at `lineHeight` (a gap before
// a row is half a line): the oldest events are left out first; when the rest does not fit
// either, a smaller line height down to 10 pixels; at the last the rows that do not fit are
// cut. `measure` gives a text's width at a line height.
GuidePage FitGuidePage(const std::vector<std::string>& lines, int width, int height, int lineHeight,
                       const std::function<int(const std::string&, GuideRowKind, int)>& measure);

class GuidePanel {
 public:
  // Whether the guide's text changed since the panel last drew it.
  bool TextChanged(const GuideText* text) const;
  // Draws the whole panel into `box` of `canvas`.
  void Draw(Canvas& canvas, const ScreenBox& box, const GuideText* text);
  // The rows drawn last, for a test.
  const GuidePage& Page() const { return page_; }
  bool RealFont() const { return font_.Real(); }

 private:
  GuideFont font_;
  GuidePage page_;
  const GuideText* drawnText_ = nullptr;
  long drawnVersion_ = -1;
};

}  // namespace kelvane
