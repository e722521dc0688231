/*
 * Lays out the guide's text in a panel and paints it. Draw fills the box, sets the title, hint and
 * rule, and passes the height left over to FitGuidePage, which chooses a line height and the rows
 * to show. Text that is too tall loses its oldest events first, then shrinks, and at the smallest
 * size loses rows from the end. Draw also notes which text it drew, and TextChanged compares that
 * with the present one.
 */
#include "backends/sdl/guide_panel.h"

#include <algorithm>
#include <cstddef>

namespace kelvane {

namespace {

constexpr int kMinLineHeight = 10;

const Rgb kPaper{16, 22, 36};
const Rgb kTitle{255, 255, 85};
const Rgb kQuiet{150, 160, 180};
const Rgb kRace{210, 215, 225};
const Rgb kYacht{130, 200, 255};
const Rgb kFact{235, 235, 235};
const Rgb kEvent{255, 205, 120};

int RowsHeight(const std::vector<GuideRow>& rows, int lineHeight) {
  int h = 0;
  // Adds up the same steps that Draw moves down by, so the two must change together: three rows at
  // 20 with one gap take 70.
  for (const GuideRow& row : rows) h += lineHeight + (row.gapBefore ? lineHeight / 2 : 0);
  return h;
}

// Leaves out the oldest event (and the events' heading with the last of them).
bool DropOldestEvent(std::vector<GuideRow>& rows) {
  const auto first = std::find_if(rows.begin(), rows.end(),
                                  [](const GuideRow& r) { return r.kind == GuideRowKind::kEvent; });
  // False ends the caller's loop once no event is left to give up.
  if (first == rows.end()) return false;
  // An event wrapped over several rows goes as a whole: its rows after the first are indented.
  auto end = first + 1;
  while (end != rows.end() && end->kind == GuideRowKind::kEvent && !end->text.empty() &&
         end->text[0] == ' ') {
    ++end;
  }
  rows.erase(first, end);
  const bool anyLeft = std::any_of(
      rows.begin(), rows.end(), [](const GuideRow& r) { return r.kind == GuideRowKind::kEvent; });
  if (!anyLeft) {
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const GuideRow& r) { return r.kind == GuideRowKind::kEvents; }),
               rows.end());
  }
  return true;
}

bool Bold(GuideRowKind kind) {
  return kind == GuideRowKind::kYacht || kind == GuideRowKind::kEvents;
}

Rgb InkOf(GuideRowKind kind) {
  switch (kind) {
    case GuideRowKind::kYacht:
      return kYacht;
    case GuideRowKind::kFact:
      return kFact;
    case GuideRowKind::kEvents:
      return kQuiet;
    case GuideRowKind::kEvent:
      return kEvent;
    default:
      return kRace;
  }
}

}  // namespace

int GuideLineHeight(int panelWidth, int panelHeight) {
  // A panel 340 wide and 1020 high gives the smaller of 30 and 17, so 17; the result stays within
  // 10 and 40.
  return std::clamp(std::min(panelHeight / 34, panelWidth / 20), kMinLineHeight, 40);
}

GuidePage FitGuidePage(const std::vector<std::string>& lines, int width, int height, int lineHeight,
                       const std::function<int(const std::string&, GuideRowKind, int)>& measure) {
  GuidePage page;
  for (int lh = std::max(lineHeight, kMinLineHeight);; --lh) {
    const GuideMeasure atSize = [&](const std::string& s, GuideRowKind k) {
      return measure(s, k, lh);
    };
    page.lineHeight = lh;
    // The rows are built anew from the lines at each size, so events dropped at a larger size come
    // back and may now fit.
    page.rows = GuideRows(lines, width, atSize);
    // The condition does the work, dropping one event a turn until the rows fit or no events
    // remain.
    while (RowsHeight(page.rows, lh) > height && DropOldestEvent(page.rows)) {
    }
    if (RowsHeight(page.rows, lh) <= height) return page;
    if (lh <= kMinLineHeight) break;
  }
  // Rows go from the end here; the test for empty also ends the loop when the height is negative.
  while (!page.rows.empty() && RowsHeight(page.rows, page.lineHeight) > height) {
    page.rows.pop_back();
  }
  return page;
}

bool GuidePanel::TextChanged(const GuideText* text) const {
  // The version catches a text that was changed in place, where the pointer stays the same.
  return text != drawnText_ || (text != nullptr && text->version != drawnVersion_);
}

void GuidePanel::Draw(Canvas& canvas, const ScreenBox& box, const GuideText* text) {
  drawnText_ = text;
  drawnVersion_ = text != nullptr ? text->version : -1;
  // The fill comes before any text because the font blends towards kPaper itself and does not read
  // the pixels underneath.
  canvas.Fill(box, canvas.Pack(kPaper.r, kPaper.g, kPaper.b));
  if (box.w <= 0 || box.h <= 0) return;
  const int lh = GuideLineHeight(box.w, box.h);
  const int pad = std::max(4, lh / 2);
  const int left = box.x + pad;
  const int right = box.x + box.w - pad;
  const int width = right - left;

  // The title, the hint to hide it at its right, a rule under both.
  font_.SetLineHeight(lh);
  int y = box.y + pad;
  font_.Draw(canvas, left, y, kGuideTitle, true, kTitle, kPaper, right);
  const int hintW = font_.Width(kGuideHint, false);
  // The hint is left out unless a gap of one line height remains between it and the title.
  if (font_.Width(kGuideTitle, true) + hintW + lh <= width) {
    font_.Draw(canvas, right - hintW, y, kGuideHint, false, kQuiet, kPaper, right);
  }
  y += lh + lh / 4;
  // The rule is one pixel thick up to a line height of 23 and two from 24.
  canvas.Fill(ScreenBox{left, y, width, std::max(1, lh / 12)},
              canvas.Pack(kQuiet.r / 2, kQuiet.g / 2, kQuiet.b / 2));
  y += lh / 2;

  const int bottom = box.y + box.h - pad;
  page_ = FitGuidePage(text != nullptr ? text->lines : std::vector<std::string>{}, width,
                       bottom - y, lh, [&](const std::string& s, GuideRowKind k, int size) {
                         // Every measurement sets the font to the size being tried, which may
                         // differ from the size of the title.
                         font_.SetLineHeight(size);
                         return font_.Width(s, Bold(k));
                       });
  // Fitting leaves the font at the last size measured, so the chosen one is set before the rows
  // are drawn.
  font_.SetLineHeight(page_.lineHeight);
  for (const GuideRow& row : page_.rows) {
    if (row.gapBefore) y += page_.lineHeight / 2;
    font_.Draw(canvas, left, y, row.text, Bold(row.kind), InkOf(row.kind), kPaper, right);
    y += page_.lineHeight;
  }
}

}  // namespace kelvane
