#include "backends/sdl/guide_rows.h"

#include <cctype>
#include <cstddef>

namespace kelvane {

namespace {

const char kEventPrefix[] = "Event: ";
const char kEventsHeading[] = "Latest events";

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

bool Indented(const std::string& s) {
  return !s.empty() && s[0] == ' ';
}

// Whether the row may end at the space at `at`: not inside or right after a "[ ]" box, never
// between a word and its number ("Buoy 2", "tension 3", "2m  45s"), nor in a run of spaces.
bool BreaksAt(const std::string& body, std::size_t at) {
  if (at == 0 || at + 1 >= body.size()) return false;
  const char before = body[at - 1];
  const char after = body[at + 1];
  return before != '[' && before != ']' && before != ' ' && after != ' ' &&
         std::isdigit(static_cast<unsigned char>(after)) == 0;
}

}  // namespace

std::vector<std::string> WrapGuideLine(const std::string& line, int width,
                                       const std::function<int(const std::string&)>& measure) {
  std::size_t lead = 0;
  while (lead < line.size() && line[lead] == ' ') ++lead;
  const std::string indent = line.substr(0, lead);
  const std::string more = indent + "    ";
  const std::string body = line.substr(lead);

  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t at = 0; at < body.size(); ++at) {
    if (body[at] == ' ' && BreaksAt(body, at)) {
      words.push_back(body.substr(start, at - start));
      start = at + 1;
    }
  }
  words.push_back(body.substr(start));

  std::vector<std::string> rows;
  std::string row = indent;
  bool empty = true;  // no word on the row yet
  auto place = [&](std::string word) {
    for (;;) {
      const std::string tried = empty ? row + word : row + " " + word;
      if (measure(tried) <= width) {
        row = tried;
        empty = false;
        return;
      }
      if (!empty) {  // on a row of its own
        rows.push_back(row);
        row = more;
        empty = true;
        continue;
      }
      // Too wide even alone: as much of it as fits (at least one character), the rest on.
      std::size_t fits = 1;
      while (fits < word.size() && measure(row + word.substr(0, fits + 1)) <= width) ++fits;
      rows.push_back(row + word.substr(0, fits));
      word.erase(0, fits);
      row = more;
      if (word.empty()) return;
    }
  };
  for (std::string& word : words) place(std::move(word));
  if (!empty || rows.empty()) rows.push_back(row);
  return rows;
}

std::vector<GuideRow> GuideRows(const std::vector<std::string>& lines, int width,
                                const GuideMeasure& measure) {
  std::vector<GuideRow> rows;
  bool eventsBegun = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string text = lines[i];
    GuideRowKind kind = GuideRowKind::kRace;
    bool gap = false;
    if (StartsWith(text, kEventPrefix)) {
      kind = GuideRowKind::kEvent;
      text.erase(0, sizeof kEventPrefix - 1);
      if (!eventsBegun) {
        rows.push_back(GuideRow{kEventsHeading, GuideRowKind::kEvents, true});
        eventsBegun = true;
      }
    } else if (Indented(text)) {
      kind = GuideRowKind::kFact;
    } else if (i + 1 < lines.size() && Indented(lines[i + 1])) {
      kind = GuideRowKind::kYacht;
      gap = true;
    }
    const auto measureKind = [&](const std::string& s) { return measure(s, kind); };
    bool first = true;
    for (std::string& row : WrapGuideLine(text, width, measureKind)) {
      rows.push_back(GuideRow{std::move(row), kind, first && gap});
      first = false;
    }
  }
  return rows;
}

}  // namespace kelvane
