// The skipper's guide laid out in rows for a panel of a given width: each of its lines wrapped
// at the spaces between words (never inside "[ ]", nor before a number), the continuation of a
// line indented under it, each row marked with what it shows so that it can be drawn in its
// own style.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kelvane {

enum class GuideRowKind {
  kRace,    // the race's lines at the top: the clock, the way of play, the lead
  kYacht,   // a yacht's name and who sails it, over its facts
  kFact,    // one of a yacht's facts (indented)
  kEvents,  // the heading over the latest events
  kEvent,   // an event, newest last
};

struct GuideRow {
  std::string text;
  GuideRowKind kind = GuideRowKind::kRace;
  bool gapBefore = false;  // the first row of a yacht or of the events: a little space above
  bool operator==(const GuideRow&) const = default;
};

// The pixel width of `text` drawn in the style of `kind`.
using GuideMeasure = std::function<int(const std::string& text, GuideRowKind kind)>;

// `line` wrapped to `width`: its leading spaces kept on its first row, four more on the rows
// that go on with it. A word wider than the width on its own is cut where it must be.
std::vector<std::string> WrapGuideLine(const std::string& line, int width,
                                       const std::function<int(const std::string&)>& measure);

// The guide's lines as rows: a line with indented lines under it is a yacht's heading, the
// indented lines its facts, the lines "Event: ..." the events (under a heading of their own,
// without the word), the lines before the first yacht the race's.
std::vector<GuideRow> GuideRows(const std::vector<std::string>& lines, int width,
                                const GuideMeasure& measure);

}  // namespace kelvane
