#include "backends/sdl/window_settings.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <sstream>
#include <system_error>

#include "host/printable_text.h"

namespace kelvane {

namespace {

constexpr int kMinSize = 160;
constexpr int kMaxSize = 16384;
constexpr int kMaxPosition = 65536;
constexpr double kSlowest = 0.01;  // as --speed allows
constexpr double kFastest = 1000;
constexpr std::size_t kQuotedChars = 40;  // of a damaged line in a message

// The names in the order a new file lists them.
const char* const kNames[] = {"muted", "fullscreen", "guide", "speed", "width", "height", "x", "y"};

// The whole string must be the number: "12a" stops short of the end, an empty string or "+5" does
// not parse, and an overflow sets `ec`. With 160 to 16384, "640" gives 640 and "100" gives
// nothing.
std::optional<int> Number(const std::string& s, int low, int high) {
  int v = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || ptr != end || s.empty() || v < low || v > high) return std::nullopt;
  return v;
}

std::optional<double> Real(const std::string& s, double low, double high) {
  double v = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, v, std::chars_format::fixed);
  if (ec != std::errc() || ptr != end || s.empty() || !(v >= low && v <= high)) {
    return std::nullopt;
  }
  return v;
}

std::optional<bool> Flag(const std::string& s) {
  if (s == "0") return false;
  if (s == "1") return true;
  return std::nullopt;
}

std::string RealText(double v) {
  char text[32];
  const auto [ptr, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
  return ec == std::errc() ? std::string(text, ptr) : "1";
}

// One line of a settings file: a comment or a blank, or a name and its value.
struct Line {
  std::string text;  // as it stands, without its line end ("\r" of another system included)
  std::string name;  // "" for a comment, a blank, or a line without "="
  std::string value;
};

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    Line line{raw, "", ""};
    std::string bare = raw;
    if (!bare.empty() && bare.back() == '\r') bare.pop_back();
    const std::size_t eq = bare.find('=');
    if (!bare.empty() && bare[0] != '#' && eq != std::string::npos) {
      line.name = bare.substr(0, eq);
      line.value = bare.substr(eq + 1);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

bool IsComment(const Line& line) {
  std::string bare = line.text;
  if (!bare.empty() && bare.back() == '\r') bare.pop_back();
  return bare.empty() || bare[0] == '#';
}

// Sets the setting `name` from `value`; what a good value is, when it is not.
std::optional<std::string> Apply(WindowSettings& s, const std::string& name,
                                 const std::string& value) {
  std::optional<int> n;
  std::optional<bool> f;
  std::optional<double> r;
  if (name == "muted" || name == "fullscreen" || name == "guide") {
    if (!(f = Flag(value))) return "0 or 1";
    (name == "muted" ? s.muted : name == "fullscreen" ? s.fullScreen : s.guide) = *f;
  } else if (name == "speed") {
    if (!(r = Real(value, kSlowest, kFastest))) return "a pace of 0.01..1000";
    s.speed = *r;
  } else if (name == "width" || name == "height") {
    if (!(n = Number(value, kMinSize, kMaxSize))) return "a size of 160..16384";
    (name == "width" ? s.width : s.height) = *n;
  } else if (name == "x" || name == "y") {
    if (!(n = Number(value, -kMaxPosition, kMaxPosition))) return "a place of -65536..65536";
    (name == "x" ? s.x : s.y) = *n;
  } else {
    return std::nullopt;
  }
  return "";
}

std::string Quoted(const std::string& text) {
  std::string shown = text.size() > kQuotedChars ? text.substr(0, kQuotedChars) + "..." : text;
  // Appended in turn: GCC 12 takes "\"" + a temporary string for an overlapping copy
  // (-Wrestrict) in optimised builds.
  std::string quoted = "\"";
  quoted += PrintableText(shown);
  quoted += '"';
  return quoted;
}

// The value of setting `name` as written.
std::string ValueOf(const WindowSettings& s, const std::string& name) {
  if (name == "muted") return s.muted ? "1" : "0";
  if (name == "fullscreen") return s.fullScreen ? "1" : "0";
  if (name == "guide") return s.guide ? "1" : "0";
  if (name == "speed") return RealText(s.speed);
  if (name == "width") return std::to_string(s.width);
  if (name == "height") return std::to_string(s.height);
  if (name == "x") return std::to_string(s.x);
  return std::to_string(s.y);
}

// Whether setting `name` is one to write for `after` when the file held `before`.
bool Changed(const WindowSettings& before, const WindowSettings& after, const std::string& name) {
  if (name == "width" || name == "height") {
    return after.width > 0 && after.height > 0 &&
           (before.width != after.width || before.height != after.height);
  }
  if (name == "x" || name == "y") {
    return after.placed && (!before.placed || before.x != after.x || before.y != after.y);
  }
  return ValueOf(before, name) != ValueOf(after, name);
}

}  // namespace

ParsedWindowSettings ParseWindowSettings(const std::string& text) {
  ParsedWindowSettings parsed;
  WindowSettings& s = parsed.settings;
  // The lines the halves of a size and of a place came from (0: none).
  int widthLine = 0, heightLine = 0, xLine = 0, yLine = 0;
  int number = 0;
  for (const Line& line : SplitLines(text)) {
    ++number;
    if (IsComment(line)) continue;
    const std::string at = "line " + std::to_string(number) + ": ";
    if (line.name.empty()) {
      parsed.problems.push_back(at + Quoted(line.text) + " is no name=value");
      continue;
    }
    WindowSettings tried = s;
    const std::optional<std::string> wanted = Apply(tried, line.name, line.value);
    if (!wanted) {
      parsed.problems.push_back(at + "no setting " + Quoted(line.name));
    } else if (!wanted->empty()) {
      parsed.problems.push_back(at + Quoted(line.text) + " is not " + *wanted);
    } else {
      s = tried;
      if (line.name == "width") widthLine = number;
      if (line.name == "height") heightLine = number;
      if (line.name == "x") xLine = number;
      if (line.name == "y") yLine = number;
    }
  }
  // A size and a position are whole or not at all.
  auto half = [&](int line, const char* name, const char* other) {
    parsed.problems.push_back("line " + std::to_string(line) + ": " + name + " without " + other);
  };
  if ((widthLine == 0) != (heightLine == 0)) {
    if (widthLine != 0) half(widthLine, "width", "height");
    if (heightLine != 0) half(heightLine, "height", "width");
    s.width = s.height = 0;
  }
  if ((xLine == 0) != (yLine == 0)) {
    if (xLine != 0) half(xLine, "x", "y");
    if (yLine != 0) half(yLine, "y", "x");
    s.x = s.y = 0;
  }
  s.placed = xLine != 0 && yLine != 0;
  return parsed;
}

std::string FormatWindowSettings(const WindowSettings& s) {
  std::string out = "# The Kelvane window as it was last left.\n";
  for (const char* name : kNames) {
    const std::string n = name;
    if ((n == "width" || n == "height") && !(s.width > 0 && s.height > 0)) continue;
    if ((n == "x" || n == "y") && !s.placed) continue;
    out += n + "=" + ValueOf(s, n) + "\n";
  }
  return out;
}

std::string UpdatedWindowSettings(const std::string& text, const WindowSettings& before,
                                  const WindowSettings& after) {
  if (text.empty()) return FormatWindowSettings(after);
  std::vector<Line> lines = SplitLines(text);
  std::string added;
  for (const char* name : kNames) {
    if (!Changed(before, after, name)) continue;
    // The last line the setting was read from; else the last damaged line of its name.
    int usable = -1;
    int damaged = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      if (lines[i].name != name) continue;
      WindowSettings tried;
      const std::optional<std::string> wanted = Apply(tried, name, lines[i].value);
      (wanted && wanted->empty() ? usable : damaged) = i;
    }
    const int at = usable >= 0 ? usable : damaged;
    const std::string line = std::string(name) + "=" + ValueOf(after, name);
    if (at < 0) {
      added += line + "\n";
      continue;
    }
    const bool cr = !lines[at].text.empty() && lines[at].text.back() == '\r';
    lines[at] = Line{line + (cr ? "\r" : ""), name, ValueOf(after, name)};
  }
  std::string out;
  for (const Line& line : lines) out += line.text + "\n";
  // A last line without its line end keeps it so.
  if (text.back() != '\n') out.pop_back();
  if (!added.empty()) {
    if (!out.empty() && out.back() != '\n') out += "\n";
    out += added;
  }
  return out;
}

}  // namespace kelvane
