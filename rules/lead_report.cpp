#include "rules/lead_report.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/game.h"
#include "flow/options.h"
#include "rules/course.h"
#include "screen/boat_drawing.h"
#include "screen/platform/numbers.h"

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

}  // namespace

void ShowLeadReport(Game& g) {
  RaceState& st = g.st;
  const BoatState& one = st.boats[1];
  const BoatState& two = st.boats[2];
  const long leg1 = Mod(one.legStatus, 10);
  const long leg2 = Mod(two.legStatus, 10);
  const bool bothStarted = leg1 > 0 && leg2 > 0;

  long point = 1;
  int leader = st.B();
  float lead = 0;
  if (bothStarted) {
    point = std::min(leg1, leg2);
    leader = one.markTime[point] > two.markTime[point] ? 2 : 1;
    lead = 15 * std::fabs(one.markTime[point] - two.markTime[point]);  // 15 s a pass
  }

  st.messageText = PlaceText(point) + st.boats[leader].boatName;
  if (bothStarted) {
    st.messageText += " 's lead =";
    if (point == 1) {
      // Both are away: the start line goes, and the yachts it may have crossed are redrawn.
      g.pc.Line(154, 150, 490, 150, 0);
      DrawBothBoatMarkers(g);
    }
    st.messageText += LeadText(RoundNearest(lead));
  } else {
    st.messageText += " Leads";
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
