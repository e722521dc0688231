#include "flow/trace.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "flow/game.h"

namespace kelvane {

namespace {

// Reals with 9 significant digits, so that equal runs give equal bytes.
// A negative zero is written 0: it is the same value.
std::string Real(double v) {
  if (!std::isfinite(v)) return "null";
  if (v == 0) return "0";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

void TraceWriter::Options(Game& g, float seed) {
  const RaceState& s = g.st;
  out_ << "{\"event\":\"options\",\"seed\":" << Real(seed) << ",\"playMode\":" << Real(s.playMode)
       << ",\"timeScale\":" << Real(s.timeScale) << ",\"paceDelay\":" << Real(s.paceDelay)
       << ",\"clockAtSetup\":" << Real(s.clockAtSetup) << "}\n";
  out_.flush();
}

void TraceWriter::Turn(Game& g, int b) {
  const RaceState& s = g.st;
  const BoatState& y = s.boats[b];
  out_ << "{\"raceClock\":" << Real(s.raceClock) << ",\"boat\":" << b
       << ",\"posX\":" << Real(y.posX) << ",\"posY\":" << Real(y.posY)
       << ",\"heading\":" << Real(y.heading) << ",\"speed\":" << Real(y.speed)
       << ",\"heelAngle\":" << Real(y.heelAngle) << ",\"boomAngle\":" << Real(y.boomAngle)
       << ",\"sailTension\":" << Real(y.sailTension) << ",\"sailPlan\":" << Real(y.sailPlan)
       << ",\"rudderAngle\":" << Real(y.rudderAngle) << ",\"legStatus\":" << Real(y.legStatus)
       << ",\"windDirection\":" << Real(s.windDirection) << ",\"windSpeed\":" << Real(s.windSpeed)
       << ",\"playMode\":" << Real(s.playMode) << "}\n";
}

void TraceWriter::LegStatus(Game& g, int b, float from, float to) {
  out_ << "{\"event\":\"legStatus\",\"raceClock\":" << Real(g.st.raceClock) << ",\"boat\":" << b
       << ",\"from\":" << Real(from) << ",\"to\":" << Real(to) << "}\n";
}

void TraceWriter::MatchEnd(Game& g) {
  const RaceState& s = g.st;
  out_ << "{\"event\":\"matchEnd\",\"outcomeCode\":" << Real(s.outcomeCode) << ",\"markTime\":[";
  for (int b = 1; b <= 2; ++b) {
    out_ << (b == 1 ? "[" : ",[");
    for (int m = 1; m <= 7; ++m) out_ << (m == 1 ? "" : ",") << Real(s.boats[b].markTime[m]);
    out_ << "]";
  }
  out_ << "]}\n";
  out_.flush();
  if (afterMatchEnd) afterMatchEnd();
}

}  // namespace kelvane
