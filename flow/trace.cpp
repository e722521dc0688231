/*
 * Writes the trace as one JSON object per line. The event methods append text and numbers at end_
 * in the line buffer, then EndLine closes the object, hands the line to out_ and starts the buffer
 * afresh. The options and match-end lines are flushed as well.
 */
#include "flow/trace.h"

#include <charconv>

#include "screen/game.h"

namespace kelvane {

void TraceWriter::Real(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // The top bits of the bits times 2^32 / the golden ratio choose the place; the text is the
  // same for the same bits, so a place found holding them holds their text.
  KeptReal& kept = kept_[(bits * 2654435761u) >> (32 - kKeptBits)];
  // Compares bits, not values, so 0 and -0 keep separate texts. A different number on a taken
  // place replaces it.
  if (kept.bits != bits) {
    const char* start = end_;
    end_ = WriteTraceReal(end_, v);
    kept.bits = bits;
    kept.size = static_cast<std::size_t>(end_ - start);
    std::memcpy(kept.text, start, kTraceRealMax);
    return;
  }
  // Copies a fixed length, but end_ moves by the real size alone, so the next text overwrites the
  // surplus. The buffer needs kTraceRealMax bytes free here.
  std::memcpy(end_, kept.text, kTraceRealMax);
  end_ += kept.size;
}

void TraceWriter::Whole(int v) {
  end_ = std::to_chars(end_, line_ + kLineMax, v).ptr;
}

void TraceWriter::EndLine() {
  Text("}\n");
  out_.write(line_, end_ - line_);
  end_ = line_;
}

void TraceWriter::Options(Game& g, float seed) {
  const RaceState& s = g.st;
  Text("{\"event\":\"options\",\"seed\":");
  Real(seed);
  Text(",\"playMode\":");
  Real(s.playMode);
  Text(",\"timeScale\":");
  Real(s.timeScale);
  Text(",\"paceDelay\":");
  Real(s.paceDelay);
  Text(",\"clockAtSetup\":");
  Real(s.clockAtSetup);
  EndLine();
  out_.flush();
}

// Unlike the other lines, a turn's has no "event" key. A turn broken off by RaceOver is traced
// from SailRace's handler instead of RacePass.
void TraceWriter::Turn(Game& g, int b) {
  const RaceState& s = g.st;
  const BoatState& y = s.boats[b];
  Text("{\"raceClock\":");
  Real(s.raceClock);
  Text(",\"boat\":");
  Whole(b);
  Text(",\"posX\":");
  Real(y.posX);
  Text(",\"posY\":");
  Real(y.posY);
  Text(",\"heading\":");
  Real(y.heading);
  Text(",\"speed\":");
  Real(y.speed);
  Text(",\"heelAngle\":");
  Real(y.heelAngle);
  Text(",\"boomAngle\":");
  Real(y.boomAngle);
  Text(",\"sailTension\":");
  Real(y.sailTension);
  Text(",\"sailPlan\":");
  Real(y.sailPlan);
  Text(",\"rudderAngle\":");
  Real(y.rudderAngle);
  Text(",\"legStatus\":");
  Real(y.legStatus);
  Text(",\"windDirection\":");
  Real(s.windDirection);
  Text(",\"windSpeed\":");
  Real(s.windSpeed);
  Text(",\"playMode\":");
  Real(s.playMode);
  EndLine();
}

void TraceWriter::LegStatus(Game& g, int b, float from, float to) {
  Text("{\"event\":\"legStatus\",\"raceClock\":");
  Real(g.st.raceClock);
  Text(",\"boat\":");
  Whole(b);
  Text(",\"from\":");
  Real(from);
  Text(",\"to\":");
  Real(to);
  EndLine();
}

void TraceWriter::MatchEnd(Game& g) {
  const RaceState& s = g.st;
  Text("{\"event\":\"matchEnd\",\"outcomeCode\":");
  Real(s.outcomeCode);
  Text(",\"markTime\":[");
  for (int b = 1; b <= 2; ++b) {
    // The length goes along because choosing between two literals leaves a bare pointer; yacht 2's
    // list takes the comma.
    Text(b == 1 ? "[" : ",[", b == 1 ? 1 : 2);
    for (int m = 1; m <= 7; ++m) {
      if (m != 1) Text(",");
      Real(s.boats[b].markTime[m]);
    }
    Text("]");
  }
  Text("]");
  EndLine();
  out_.flush();
  if (afterMatchEnd) afterMatchEnd();
}

}  // namespace kelvane
