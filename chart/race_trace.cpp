#include "chart/race_trace.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "chart/error_reason.h"
#include "chart/trace_json.h"
#include "host/printable_text.h"
#include "model/course_layout.h"

namespace kelvane::chart {

namespace {

// What the game can write, beyond the race clocks and the course (race_trace.h).
constexpr double kSeedMost = 32000;
constexpr double kShortestTimeScale = 1.5;  // the longest game
constexpr double kLongestTimeScale = 2.5;   // the shortest
constexpr double kPaceDelayMost = 9;
// Headings and the wind's direction are brought within a half turn either way; a heading
// snapped onto a waypoint may lie a fiftieth of a radian past it.
constexpr double kAngleMost = 3.2;
constexpr double kSpeedMost = 100;
constexpr double kWindSpeedLeast = 15;
constexpr double kWindSpeedMost = 20;

// A set of codes, and how a message names it.
struct Codes {
  std::initializer_list<double> values;
  const char* what;  // "a way of play (0, 1 or 2)"
  bool Holds(double v) const { return std::find(values.begin(), values.end(), v) != values.end(); }
};
const Codes kBoats{{1, 2}, "a yacht (1 or 2)"};
const Codes kPlayModes{{0, 1, 2}, "a way of play (0, 1 or 2)"};
const Codes kCountDowns{{-21, -25, -29}, "a count-down of the game (-21, -25 or -29)"};
// 10 times the phase of a rounding and the leg; -1 before an early starter is back behind the
// line, 0 before the start, 17 clear of the finish, 27 out of the race.
const Codes kStatuses{
    {-1, 0, 1, 11, 21, 2, 12, 22, 3, 13, 23, 4, 14, 24, 5, 15, 25, 6, 16, 7, 17, 27},
    "a status of a yacht (-1, 0, 1 to 7, 11 to 17, 21 to 25, 27)"};
// 10 times the reason and the winner.
const Codes kOutcomes{{1, 2, 11, 12, 21, 22, 31, 32},
                      "an outcome of a match (1, 2, 11, 12, 21, 22, 31, 32)"};

[[noreturn]] void Refuse(int lineNumber, const std::string& what) {
  throw TraceError("trace line " + std::to_string(lineNumber) + ": " + what);
}

int Whole(double v) {
  return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0;
}

// A number as a message quotes it.
std::string Quoted(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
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

  // A real from `least` to `most`; NaN for null.
  double Real(const char* key, double least, double most) const {
    return InRange(key, Number(Value(key), key), least, most);
  }

  // A race clock, rounded to the nearest whole pass.
  int Clock(const char* key) const { return Whole(Real(key, kEarliestClock, kLargestCount)); }

  // One of `codes`; null is read as 0.
  int Code(const char* key, const Codes& codes) const { return Whole(CodeOrNaN(key, codes, 0)); }
  // The same, NaN for null.
  double RealCode(const char* key, const Codes& codes) const { return CodeOrNaN(key, codes, NAN); }

  // markTime: two lists of 7 race clocks.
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
      for (std::size_t m = 0; m < 7; ++m) {
        times[b][m] =
            InRange("markTime", Number(marks.items[m], "markTime"), kEarliestClock, kLargestCount);
      }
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

  double InRange(const char* key, double v, double least, double most) const {
    if (v < least || v > most) {
      Fail(std::string(key) + " " + Quoted(v) + " is out of range (" + Quoted(least) + " to " +
           Quoted(most) + ")");
    }
    return v;
  }

  double CodeOrNaN(const char* key, const Codes& codes, double null) const {
    const double v = Number(Value(key), key);
    if (std::isnan(v)) {
      if (!std::isnan(null) && !codes.Holds(null)) {
        Fail(std::string(key) + " null is not " + codes.what);
      }
      return null;
    }
    if (!codes.Holds(v)) Fail(std::string(key) + " " + Quoted(v) + " is not " + codes.what);
    return v;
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
    t.raceClock = fields.Clock("raceClock");
    t.boat = fields.Code("boat", kBoats);
    t.posX =
        fields.Real("posX", kCourseLimit.west - kCourseMargin, kCourseLimit.east + kCourseMargin);
    t.posY =
        fields.Real("posY", kCourseLimit.north - kCourseMargin, kCourseLimit.south + kCourseMargin);
    t.heading = fields.Real("heading", -kAngleMost, kAngleMost);
    t.speed = fields.Real("speed", -kSpeedMost, kSpeedMost);
    t.legStatus = fields.RealCode("legStatus", kStatuses);
    t.windDirection = fields.Real("windDirection", -kAngleMost, kAngleMost);
    t.windSpeed = fields.Real("windSpeed", kWindSpeedLeast, kWindSpeedMost);
    t.playMode = fields.Code("playMode", kPlayModes);
    current().turns.push_back(t);
  } else if (*event == "options") {
    MatchTrace m;
    m.options.seed = fields.Real("seed", -kSeedMost, kSeedMost);
    m.options.playMode = fields.Code("playMode", kPlayModes);
    m.options.timeScale = fields.Real("timeScale", kShortestTimeScale, kLongestTimeScale);
    m.options.paceDelay = fields.Real("paceDelay", 0, kPaceDelayMost);
    m.options.clockAtSetup = fields.Code("clockAtSetup", kCountDowns);
    // A match cut short before its end gives way to the next one.
    if (!matches.empty() && !matches.back().outcomeCode && matches.back().turns.empty() &&
        matches.back().legChanges.empty()) {
      matches.back() = m;
    } else {
      matches.push_back(m);
    }
  } else if (*event == "legStatus") {
    LegChange c;
    c.raceClock = fields.Clock("raceClock");
    c.boat = fields.Code("boat", kBoats);
    c.from = fields.Code("from", kStatuses);
    c.to = fields.Code("to", kStatuses);
    current().legChanges.push_back(c);
  } else if (*event == "matchEnd") {
    const int outcomeCode = fields.Code("outcomeCode", kOutcomes);
    const auto times = fields.MarkTimes();
    MatchTrace& m = current();
    m.outcomeCode = outcomeCode;
    m.markTime = times;
  } else {
    fields.Fail("unknown event \"" + PrintableText(std::string(*event)) + "\"");
  }
}

// Reads a trace line by line: each line (with kJsonPadding readable bytes after it), its
// number and whether it ends with a line end.
class TraceReader {
 public:
  explicit TraceReader(int* cutAt) : cutAt_(cutAt) {
    if (cutAt_ != nullptr) *cutAt_ = 0;
  }

  // Adds what the line tells; false when it is the cut end of the trace, which ends it.
  bool TakeLine(std::string_view line, int lineNumber, bool ended) {
    if (Blank(line)) return true;
    if (const std::string refusal = ParseJsonObject(line, object_); !refusal.empty()) {
      if (!ended && refusal.rfind(kNotJson, 0) == 0) {
        if (cutAt_ != nullptr) *cutAt_ = lineNumber;
        return false;
      }
      Refuse(lineNumber, refusal);
    }
    Take(TraceLine(object_, lineNumber), matches_);
    return true;
  }

  // The matches read, those with no turn of a yacht left out.
  std::vector<MatchTrace> Races() {
    matches_.erase(std::remove_if(matches_.begin(), matches_.end(),
                                  [](const MatchTrace& m) { return m.turns.empty(); }),
                   matches_.end());
    return std::move(matches_);
  }

 private:
  int* cutAt_;
  JsonObject object_;
  std::vector<MatchTrace> matches_;
};

}  // namespace

std::vector<MatchTrace> ReadTraceText(std::string_view trace, int* cutAt) {
  TraceReader reader(cutAt);
  std::vector<char> text;
  int lineNumber = 0;
  while (!trace.empty()) {
    ++lineNumber;
    const std::size_t end = std::min(trace.find('\n'), trace.size());
    if (end > kLongestLine) {
      Refuse(lineNumber, "longer than " + std::to_string(kLongestLine) + " bytes");
    }
    text.assign(trace.begin(), trace.begin() + static_cast<std::ptrdiff_t>(end));
    text.resize(end + kJsonPadding);
    if (!reader.TakeLine(std::string_view(text.data(), end), lineNumber, end < trace.size())) {
      break;
    }
    trace.remove_prefix(std::min(trace.size(), end + 1));
  }
  return reader.Races();
}

std::vector<MatchTrace> ReadTrace(std::istream& in, int* cutAt) {
  TraceReader reader(cutAt);
  // A line as the JSON library reads it: followed by the padding it may read past the end.
  std::vector<char> text(kLongestLine + 1 + kJsonPadding);
  int lineNumber = 0;
  for (;;) {
    errno = 0;
    in.getline(text.data(), static_cast<std::streamsize>(kLongestLine + 1));
    std::size_t length = static_cast<std::size_t>(in.gcount());
    if (in.bad()) {
      const int error = errno;
      Refuse(lineNumber + 1, "cannot be read" + (error != 0 ? ": " + ErrorReason(error) : ""));
    }
    if (length == 0 && in.eof()) break;
    ++lineNumber;
    if (in.fail() && !in.eof()) {
      Refuse(lineNumber, "longer than " + std::to_string(kLongestLine) + " bytes");
    }
    const bool ended = !in.eof();
    if (ended) --length;  // the line end
    if (!reader.TakeLine(std::string_view(text.data(), length), lineNumber, ended)) break;
    if (!ended) break;
  }
  return reader.Races();
}

}  // namespace kelvane::chart
