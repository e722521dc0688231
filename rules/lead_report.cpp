#include "rules/lead_report.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "screen/game.h"
#include "flow/options.h"
#include "rules/course.h"
#include "screen/boat_drawing.h"
#include "platform/numbers.h"

namespace kelvane {

namespace {

// "At 1 st MARK :" and the like, for the point L both yachts have passed.
std::string PlaceText(long point) {
  if (point == 1) return "At START :";
  if (point == 7) return "At FINISH :";
  static const char* const kSuffix[] = {"", "", " st", " nd", " rd", " th", " th"};
  return "At" + NumberText(static_cast<float>(point - 1)) + kSuffix[point] + " MARK :";
}

// The lead in minutes and seconds; from an hour on, in hours and minutes (from a hundred hours
// on, in hours alone), so the line keeps within its 46 columns without losing the hours.
std::string LeadText(long seconds) {
  if (seconds < 3600) {
    return NumberText(static_cast<float>(seconds / 60)) + "m " +
           NumberText(static_cast<float>(seconds % 60)) + "s ";
  }
  std::string text = NumberText(static_cast<float>(seconds / 3600)) + "h ";
  if (seconds < 100 * 3600) text += NumberText(static_cast<float>(seconds % 3600 / 60)) + "m ";
  return text;
}

// The latest point L both yachts have passed, its leader and the lead; until both have
// started, the start with the reporting yacht leading.
struct Standing {
  bool bothStarted = false;
  long point = 1;
  int leader = 0;
  float lead = 0;  // seconds
};

Standing StandingOf(const RaceState& st, int reporting) {
  const BoatState& one = st.boats[1];
  const BoatState& two = st.boats[2];
  const long leg1 = Mod(one.legStatus, 10);
  const long leg2 = Mod(two.legStatus, 10);
  Standing s;
  s.bothStarted = leg1 > 0 && leg2 > 0;
  s.leader = reporting;
  if (s.bothStarted) {
    s.point = std::min(leg1, leg2);
    s.leader = one.markTime[s.point] > two.markTime[s.point] ? 2 : 1;
    s.lead = 15 * std::fabs(one.markTime[s.point] - two.markTime[s.point]);  // 15 s a pass
  }
  return s;
}

}  // namespace

std::string LeadReportText(const RaceState& st, int reporting) {
  const Standing s = StandingOf(st, reporting);
  std::string text = PlaceText(s.point);
  text += st.boats[s.leader].boatName;
  if (s.bothStarted) {
    text += " 's lead =";
    text += LeadText(RoundNearest(s.lead));
  } else {
    text += " Leads";
  }
  return text;
}

void ShowLeadReport(Game& g) {
  RaceState& st = g.st;
  st.messageText = LeadReportText(st, st.B());
  const Standing s = StandingOf(st, st.B());
  if (s.bothStarted && s.point == 1) {
    // Both are away: the start line goes, and the yachts it may have crossed are redrawn.
    g.pc.Line(154, 150, 490, 150, 0);
    DrawBothBoatMarkers(g);
  }

  const long ownLeg = Mod(st.Current().legStatus, 10);
  CoursePoint rounded;
  if (ownLeg >= 2 && BuoyJustRounded(static_cast<int>(ownLeg), rounded)) {
    st.workX = rounded.x;
    st.workY = rounded.y;
    DrawMarkHollow(g);
  }

  // Always 46 columns, so the previous report is covered.
  const long width = static_cast<long>(st.messageText.size());
  g.pc.MoveCursor(25, 2);
  g.pc.PrintText(st.messageText + std::string(static_cast<size_t>(std::max(0L, 46 - width)), ' '));

  if (ownLeg != 7) g.pc.Tone(500, 5);  // the rounding tone; the finish has its fanfare
}

}  // namespace kelvane
