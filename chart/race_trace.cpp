#include "chart/race_trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "host/printable_text.h"
#include "chart/trace_json.h"

namespace kelvane::chart {

namespace {

[[noreturn]] void Refuse(int lineNumber, const std::string& what) {
  throw TraceError("trace line " + std::to_string(lineNumber) + ": " + what);
}

int Whole(double v) {
  return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0;
}

// One line of the trace, read by the JSON library: an object whose values are looked up by
// key, each checked for its kind and its range before anything is worked out from it.
class TraceLine {
 public:
  TraceLine(const JsonObject& object, int lineNumber) : object_(object), line_(lineNumber) {}

  // What the line tells of ("options", "legStatus", "matchEnd"), or nothing for a yacht's turn.
  std::optional<std::string_view> Event() const {
    const JsonValue* value = object_.Find("event");
    if (value == nullptr) return std::nullopt;
    if (value->kind != JsonValue::Kind::kString) Fail("\"event\" is not a string");
    return value->text;
  }

  // A real; NaN for null.
  double Real(const char* key) const { return Number(Value(key), key); }

  // A real of at most `largest` either way.
  double Real(const char* key, double largest) const {
    const double v = Real(key);
    if (std::fabs(v) > largest) Fail(OutOfRange(key, v, largest));
    return v;
  }

  // A whole number, rounded to the nearest.
  int Count(const char* key) const { return Whole(Real(key, kLargestCount)); }

  int Boat() const {
    const int boat = Count("boat");
    if (boat != 1 && boat != 2) Fail("boat must be 1 or 2");
    return boat;
  }

  // markTime: two lists of 7 reals.
  std::array<std::array<double, 7>, 2> MarkTimes() const {
    std::array<std::array<double, 7>, 2> times{};
    const JsonValue& boats = Value("markTime");
    if (boats.kind != JsonValue::Kind::kArray || boats.items.size() != 2) {
      Fail("markTime must be two lists of 7");
    }
    for (std::size_t b = 0; b < 2; ++b) {
      const JsonValue& marks = boats.items[b];
      if (marks.kind != JsonValue::Kind::kArray || marks.items.size() != 7) {
        Fail("markTime must be two lists of 7");
      }
      for (std::size_t m = 0; m < 7; ++m) times[b][m] = Number(marks.items[m], "markTime");
    }
    return times;
  }

  [[noreturn]] void Fail(const std::string& what) const { Refuse(line_, what); }

 private:
  const JsonValue& Value(const char* key) const {
    const JsonValue* value = object_.Find(key);
    if (value == nullptr) Fail(std::string("no \"") + key + "\"");
    return *value;
  }

  double Number(const JsonValue& value, const char* key) const {
    if (value.kind == JsonValue::Kind::kNull) return NAN;
    if (value.kind != JsonValue::Kind::kNumber) {
      Fail(std::string("\"") + key + "\" is not a number");
    }
    return value.number;
  }

  static std::string OutOfRange(const char* key, double v, double largest) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %.15g is out of range (at most %.15g either way)", key, v,
                  largest);
    return text;
  }

  const JsonObject& object_;
  int line_;
};

bool Blank(std::string_view text) {
  return text.find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

int MatchOptions::Length() const {
  return Whole((2.5 - timeScale) * 9);
}

int MatchOptions::Difficulty() const {
  return 9 - Whole(paceDelay);
}

namespace {

// Adds what one line tells to the matches read so far.
void Take(const TraceLine& fields, std::vector<MatchTrace>& matches) {
  // The match that lines belong to; a line before any options starts one without them.
  auto current = [&]() -> MatchTrace& {
    if (matches.empty() || matches.back().outcomeCode) matches.emplace_back();
    return matches.back();
  };
  const std::optional<std::string_view> event = fields.Event();
  if (!event) {
    TurnRecord t;
    t.raceClock = fields.Count("raceClock");
    t.boat = fields.Boat();
    t.posX = fields.Real("posX");
    t.posY = fields.Real("posY");
    t.heading = fields.Real("heading");
    t.speed = fields.Real("speed");
    t.legStatus = fields.Real("legStatus");
    t.windDirection = fields.Real("windDirection");
    t.windSpeed = fields.Real("windSpeed");
    t.playMode = fields.Count("playMode");
    current().turns.push_back(t);
  } else if (*event == "options") {
    MatchTrace m;
    m.options.seed = fields.Real("seed");
    m.options.playMode = fields.Count("playMode");
    m.options.timeScale = fields.Real("timeScale", kLargestCount);
    m.options.paceDelay = fields.Real("paceDelay", kLargestCount);
    m.options.clockAtSetup = fields.Count("clockAtSetup");
    // A match cut short before its end gives way to the next one.
    if (!matches.empty() && !matches.back().outcomeCode && matches.back().turns.empty() &&
        matches.back().legChanges.empty()) {
      matches.back() = m;
    } else {
      matches.push_back(m);
    }
  } else if (*event == "legStatus") {
    LegChange c;
    c.raceClock = fields.Count("raceClock");
    c.boat = fields.Boat();
    c.from = fields.Count("from");
    c.to = fields.Count("to");
    current().legChanges.push_back(c);
  } else if (*event == "matchEnd") {
    const int outcomeCode = fields.Count("outcomeCode");
    const auto times = fields.MarkTimes();
    MatchTrace& m = current();
    m.outcomeCode = outcomeCode;
    m.markTime = times;
  } else {
    fields.Fail("unknown event \"" + PrintableText(std::string(*event)) + "\"");
  }
}

}  // namespace

namespace {

// Adds what line `lineNumber` (`line`, with kJsonPadding readable bytes after it) tells.
void TakeLine(std::string_view line, int lineNumber, JsonObject& object,
              std::vector<MatchTrace>& matches) {
  if (Blank(line)) return;
  if (const std::string refusal = ParseJsonObject(line, object); !refusal.empty()) {
    Refuse(lineNumber, refusal);
  }
  Take(TraceLine(object, lineNumber), matches);
}

}  // namespace

std::vector<MatchTrace> ReadTraceText(std::string_view trace) {
  std::vector<MatchTrace> matches;
  std::vector<char> text;
  JsonObject object;
  int lineNumber = 0;
  while (!trace.empty()) {
    ++lineNumber;
    const std::size_t end = std::min(trace.find('\n'), trace.size());
    if (end > kLongestLine) {
      Refuse(lineNumber, "longer than " + std::to_string(kLongestLine) + " bytes");
    }
    text.assign(trace.begin(), trace.begin() + static_cast<std::ptrdiff_t>(end));
    text.resize(end + kJsonPadding);
    TakeLine(std::string_view(text.data(), end), lineNumber, object, matches);
    trace.remove_prefix(std::min(trace.size(), end + 1));
  }
  return matches;
}

std::vector<MatchTrace> ReadTrace(std::istream& in) {
  std::vector<MatchTrace> matches;
  // A line as the JSON library reads it: followed by the padding it may read past the end.
  std::vector<char> text(kLongestLine + 1 + kJsonPadding);
  JsonObject object;
  int lineNumber = 0;
  for (;;) {
    in.getline(text.data(), static_cast<std::streamsize>(kLongestLine + 1));
    std::size_t length = static_cast<std::size_t>(in.gcount());
    if (length == 0 && in.eof()) break;
    ++lineNumber;
    if (in.fail() && !in.eof()) {
      if (in.bad()) Refuse(lineNumber, "cannot be read");
      Refuse(lineNumber, "longer than " + std::to_string(kLongestLine) + " bytes");
    }
    if (!in.eof()) --length;  // the line end
    TakeLine(std::string_view(text.data(), length), lineNumber, object, matches);
    if (in.eof()) break;
  }
  return matches;
}

}  // namespace kelvane::chart
