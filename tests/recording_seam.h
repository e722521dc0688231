// A race seam that only writes down, in order, what the sailing and the rules ask of the screen,
// the speaker and the clock, and hands out the random numbers a test scripts: the race's own
// tests build on it and nothing else, no virtual PC and no asset file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "model/race.h"

namespace kelvane::testing {

// One call to the seam; the fields it has no use for keep their defaults.
struct SeamCall {
  std::string name;  // the seam's function: "PlayTune", "ShowMessageLine", ...
  std::string text;  // the line or text shown, the letter echoed
  int number = 0;    // the row, the yacht, the colour, the counts waited
  RaceTune tune = RaceTune::kIncident;
  CommandQueue queue = CommandQueue::kHelm;
  CoursePoint point;  // the buoy, the shadow's centre
  float radius = 0;
  ShadowWedge edges;
  float from = 0;  // a change of legStatus
  float to = 0;
};

inline void PrintTo(const SeamCall& c, std::ostream* os) {
  *os << c.name << " \"" << c.text << "\" " << c.number;
}

class RecordingSeam final : public RaceSeam {
 public:
  // Handed out in this order; the test fails when the race asks for more.
  std::deque<float> randoms;
  std::vector<SeamCall> calls;

  float Random() override {
    Record("Random");
    if (randoms.empty()) {
      ADD_FAILURE() << "the race drew more random numbers than the test scripted";
      return 0;
    }
    const float r = randoms.front();
    randoms.pop_front();
    return r;
  }
  void BusyWait(long counts) override { Record("BusyWait").number = static_cast<int>(counts); }
  void PlayTune(RaceTune tune) override { Record("PlayTune").tune = tune; }
  void SoundMarkTone() override { Record("SoundMarkTone"); }
  void ShowTopLine(const std::string& line) override { Record("ShowTopLine").text = line; }
  void PauseThenShowMarkersLine() override { Record("PauseThenShowMarkersLine"); }
  void ShowMarkerCount() override { Record("ShowMarkerCount"); }
  void ShowMessageLine(int row, const std::string& text) override {
    SeamCall& c = Record("ShowMessageLine");
    c.number = row;
    c.text = text;
  }
  void ShowLeadReport(const std::string& line) override { Record("ShowLeadReport").text = line; }
  void ShowCourseBoundary() override { Record("ShowCourseBoundary"); }
  void EraseStartLine() override { Record("EraseStartLine"); }
  void ShowFinishLine() override { Record("ShowFinishLine"); }
  void DrawBuoyHollow(CoursePoint buoy) override { Record("DrawBuoyHollow").point = buoy; }
  void DrawWindShadow(CoursePoint centre, float radius, ShadowWedge edges, int colour) override {
    SeamCall& c = Record("DrawWindShadow");
    c.point = centre;
    c.radius = radius;
    c.edges = edges;
    c.number = colour;
  }
  void DrawWindArrow(int colour) override { Record("DrawWindArrow").number = colour; }
  void MoveBoatMarker() override { Record("MoveBoatMarker"); }
  void DrawBothBoatMarkers() override { Record("DrawBothBoatMarkers"); }
  void UpdateConsole() override { Record("UpdateConsole"); }
  void UpdateSternView() override { Record("UpdateSternView"); }
  void EchoCommand(int b, CommandQueue queue, char letter) override {
    SeamCall& c = Record("EchoCommand");
    c.number = b;
    c.queue = queue;
    c.text = std::string(1, letter);
  }
  void LegStatusChanged(int b, float from, float to) override {
    SeamCall& c = Record("LegStatusChanged");
    c.number = b;
    c.from = from;
    c.to = to;
  }

  // The names of the calls, in order, leaving out those in `except` (such as "Random").
  std::vector<std::string> Names(const std::vector<std::string>& except = {}) const {
    std::vector<std::string> names;
    for (const SeamCall& c : calls) {
      if (std::find(except.begin(), except.end(), c.name) == except.end()) names.push_back(c.name);
    }
    return names;
  }
  // The calls of one function, in order.
  std::vector<SeamCall> Of(const std::string& name) const {
    std::vector<SeamCall> of;
    for (const SeamCall& c : calls)
      if (c.name == name) of.push_back(c);
    return of;
  }
  int Count(const std::string& name) const { return static_cast<int>(Of(name).size()); }
  bool Called(const std::string& name) const { return Count(name) > 0; }
  // How often the tune was asked for.
  int Tunes(RaceTune tune) const {
    int n = 0;
    for (const SeamCall& c : Of("PlayTune")) n += c.tune == tune;
    return n;
  }

 private:
  SeamCall& Record(const char* name) {
    calls.push_back(SeamCall{});
    calls.back().name = name;
    return calls.back();
  }
};

// A race on its own state and a recording seam.
struct RecordedRace {
  RaceState st;
  RecordingSeam seam;
  Race race{st, seam};
};

// Random numbers in [0, 1) for tests that draw many: the same `count` numbers for the same
// `seed`, spread over the whole range.
inline std::deque<float> SomeRandoms(int count, std::uint32_t seed) {
  std::deque<float> out;
  std::uint32_t x = seed * 2654435761u + 1;
  for (int i = 0; i < count; ++i) {
    x = x * 1664525u + 1013904223u;
    out.push_back(static_cast<float>(x >> 8) / 16777216.0f);
  }
  return out;
}

// The first two numbers of the game's generator before any seed: what ResetRaceState drew in a
// fresh game, for tests that start from it.
inline constexpr float kFirstRandoms[] = {0.229247272f, 0.0883355737f};

}  // namespace kelvane::testing
