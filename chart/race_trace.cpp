#include "chart/race_trace.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>

namespace kelvane::chart {

namespace {

// One line of the trace: a flat object of numbers, strings and (for markTime) arrays of
// arrays of numbers. This reads exactly what the game writes, and says where anything else is.
class LineReader {
 public:
  LineReader(std::string_view text, int lineNumber) : s_(text), line_(lineNumber) {}

  void Read() {
    Skip();
    Expect('{');
    Skip();
    if (Peek() == '}') {
      ++at_;
      return;
    }
    for (;;) {
      Skip();
      const std::string key = String();
      Skip();
      Expect(':');
      Skip();
      if (Peek() == '"') {
        strings_[key] = String();
      } else if (Peek() == '[') {
        arrays_[key] = Arrays();
      } else {
        numbers_[key] = Number();
      }
      Skip();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      Expect('}');
      break;
    }
    Skip();
    if (at_ != s_.size()) Fail("text after the object");
  }

  std::optional<std::string> Text(const std::string& key) const {
    const auto it = strings_.find(key);
    if (it == strings_.end()) return std::nullopt;
    return it->second;
  }
  double Num(const std::string& key) const {
    const auto it = numbers_.find(key);
    if (it == numbers_.end()) Fail("no \"" + key + "\"");
    return it->second;
  }
  const std::vector<std::vector<double>>& Array(const std::string& key) const {
    const auto it = arrays_.find(key);
    if (it == arrays_.end()) Fail("no \"" + key + "\"");
    return it->second;
  }
  [[noreturn]] void Fail(const std::string& what) const {
    throw TraceError("trace line " + std::to_string(line_) + ": " + what);
  }

 private:
  char Peek() const { return at_ < s_.size() ? s_[at_] : '\0'; }
  void Skip() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\r')) ++at_;
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++at_;
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (at_ < s_.size() && s_[at_] != '"') {
      if (s_[at_] == '\\') Fail("escapes are not used in a trace");
      out += s_[at_++];
    }
    Expect('"');
    return out;
  }
  double Number() {
    if (s_.substr(at_, 4) == "null") {
      at_ += 4;
      return NAN;
    }
    const std::string rest(s_.substr(at_, 40));
    char* end = nullptr;
    const double v = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str()) Fail("expected a number");
    at_ += static_cast<std::size_t>(end - rest.c_str());
    return v;
  }
  std::vector<double> NumberList() {
    std::vector<double> out;
    Expect('[');
    Skip();
    if (Peek() == ']') {
      ++at_;
      return out;
    }
    for (;;) {
      Skip();
      out.push_back(Number());
      Skip();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      Expect(']');
      return out;
    }
  }
  std::vector<std::vector<double>> Arrays() {
    std::vector<std::vector<double>> out;
    Expect('[');
    for (;;) {
      Skip();
      out.push_back(NumberList());
      Skip();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      Expect(']');
      return out;
    }
  }

  std::string_view s_;
  int line_;
  std::size_t at_ = 0;
  std::map<std::string, double> numbers_;
  std::map<std::string, std::string> strings_;
  std::map<std::string, std::vector<std::vector<double>>> arrays_;
};

int Whole(double v) {
  return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 0;
}

}  // namespace

int MatchOptions::Length() const {
  return Whole((2.5 - timeScale) * 9);
}

int MatchOptions::Difficulty() const {
  return 9 - Whole(paceDelay);
}

std::vector<MatchTrace> ReadTrace(std::istream& in) {
  std::vector<MatchTrace> matches;
  std::string text;
  int lineNumber = 0;
  // The match that lines belong to; a line before any options starts one without them.
  auto current = [&]() -> MatchTrace& {
    if (matches.empty() || matches.back().outcomeCode) matches.emplace_back();
    return matches.back();
  };
  while (std::getline(in, text)) {
    ++lineNumber;
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    LineReader line(text, lineNumber);
    line.Read();
    const std::optional<std::string> event = line.Text("event");
    if (!event) {
      TurnRecord t;
      t.raceClock = Whole(line.Num("raceClock"));
      t.boat = Whole(line.Num("boat"));
      if (t.boat != 1 && t.boat != 2) line.Fail("boat must be 1 or 2");
      t.posX = line.Num("posX");
      t.posY = line.Num("posY");
      t.heading = line.Num("heading");
      t.speed = line.Num("speed");
      t.legStatus = line.Num("legStatus");
      t.windDirection = line.Num("windDirection");
      t.windSpeed = line.Num("windSpeed");
      t.playMode = Whole(line.Num("playMode"));
      current().turns.push_back(t);
    } else if (*event == "options") {
      MatchTrace m;
      m.options.seed = line.Num("seed");
      m.options.playMode = Whole(line.Num("playMode"));
      m.options.timeScale = line.Num("timeScale");
      m.options.paceDelay = line.Num("paceDelay");
      m.options.clockAtSetup = Whole(line.Num("clockAtSetup"));
      // A match cut short before its end gives way to the next one.
      if (!matches.empty() && !matches.back().outcomeCode && matches.back().turns.empty() &&
          matches.back().legChanges.empty()) {
        matches.back() = m;
      } else {
        matches.push_back(m);
      }
    } else if (*event == "legStatus") {
      LegChange c;
      c.raceClock = Whole(line.Num("raceClock"));
      c.boat = Whole(line.Num("boat"));
      if (c.boat != 1 && c.boat != 2) line.Fail("boat must be 1 or 2");
      c.from = Whole(line.Num("from"));
      c.to = Whole(line.Num("to"));
      current().legChanges.push_back(c);
    } else if (*event == "matchEnd") {
      MatchTrace& m = current();
      m.outcomeCode = Whole(line.Num("outcomeCode"));
      const auto& times = line.Array("markTime");
      if (times.size() != 2 || times[0].size() != 7 || times[1].size() != 7) {
        line.Fail("markTime must be two lists of 7");
      }
      for (int b = 0; b < 2; ++b) {
        for (int k = 0; k < 7; ++k) m.markTime[b][k] = times[b][k];
      }
    } else {
      line.Fail("unknown event \"" + *event + "\"");
    }
  }
  return matches;
}

}  // namespace kelvane::chart
