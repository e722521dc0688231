// Sequential text files: items separated by commas or line ends, quoted items taken whole.
#include <cstddef>

#include "platform/data_file.h"
#include "platform/virtual_pc.h"

namespace kelvane {

namespace {

// The longest text file read: far beyond any font (95 drawing strings of at most 255
// characters each), so a wrong file is refused before it fills the memory.
constexpr std::size_t kMaxTextFileBytes = 1 << 20;

// Splits the text into items. An item starts after any blanks; one that opens with a double
// quote runs to the closing quote, commas and all, and the rest of it up to the separator is
// dropped. A line with nothing on it holds no item.
std::vector<std::string> SplitItems(const std::string& text) {
  std::vector<std::string> items;
  std::size_t pos = 0;
  const std::size_t n = text.size();
  auto atLineEnd = [&](std::size_t i) { return i >= n || text[i] == '\n' || text[i] == '\r'; };
  while (pos < n) {
    while (pos < n && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (atLineEnd(pos)) {  // an empty line, or blanks to the end of one
      if (pos < n && text[pos] == '\r') ++pos;
      if (pos < n && text[pos] == '\n') ++pos;
      continue;
    }
    std::string item;
    if (text[pos] == '"') {
      // An unclosed quote ends with its line.
      std::size_t stop = pos + 1;
      while (!atLineEnd(stop) && text[stop] != '"') ++stop;
      item = text.substr(pos + 1, stop - pos - 1);
      pos = atLineEnd(stop) ? stop : stop + 1;
      while (pos < n && text[pos] != ',' && !atLineEnd(pos)) ++pos;
    } else {
      const std::size_t start = pos;
      while (pos < n && text[pos] != ',' && !atLineEnd(pos)) ++pos;
      item = text.substr(start, pos - start);
    }
    items.push_back(item);
    if (pos < n && text[pos] == ',') {
      ++pos;
      // A comma at the very end of a line leaves an empty item before the line end.
      std::size_t look = pos;
      while (look < n && (text[look] == ' ' || text[look] == '\t')) ++look;
      if (atLineEnd(look)) {
        items.emplace_back();
        pos = look;
      }
    }
  }
  return items;
}

}  // namespace

std::vector<std::string> VirtualPC::ReadTextItems(const std::string& name, int n) {
  const std::optional<std::string> text = ReadDataFile(options_.dataDir, name, kMaxTextFileBytes);
  if (!text) throw PlatformError(name + ": file not found");
  std::vector<std::string> items = SplitItems(*text);
  if (static_cast<int>(items.size()) < n) {
    throw PlatformError(name + ": only " + std::to_string(items.size()) + " of " +
                        std::to_string(n) + " items");
  }
  items.resize(static_cast<std::size_t>(std::max(n, 0)));
  return items;
}

}  // namespace kelvane
