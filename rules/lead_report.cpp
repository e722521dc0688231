#include "rules/lead_report.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/leg_status.h"
#include "model/race.h"
#include "platform/number_format.h"
#include "platform/numbers.h"
#include "rules/course.h"

namespace kelvane {

namespace {

// "At 1 st MARK :" and the like, for the point L both yachts have passed.
std::string PlaceText(long point) {
  if (point == kFirstLeg) return "At START :";
  if (point == kFinishedLeg) return "At FINISH :";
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
  const long leg1 = LegOf(one.legStatus);
  const long leg2 = LegOf(two.legStatus);
  Standing s;
  s.bothStarted = HasStarted(one.legStatus) && HasStarted(two.legStatus);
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

void ShowLeadReport(Race& race) {
  RaceState& st = race.st;
  st.messageText = LeadReportText(st, st.B());
  const Standing s = StandingOf(st, st.B());
  if (s.bothStarted && s.point == kFirstLeg) {
    // Both are away: the start line goes, and the yachts it may have crossed are redrawn.
    race.seam.EraseStartLine();
    race.seam.DrawBothBoatMarkers();
  }

  const int ownLeg = LegOf(st.Current().legStatus);
  CoursePoint rounded;
  if (BuoyJustRounded(ownLeg, rounded)) {
    st.workX = rounded.x;
    st.workY = rounded.y;
    race.seam.DrawBuoyHollow(rounded);
  }

  // Always 46 columns, so the previous report is covered.
  const long width = static_cast<long>(st.messageText.size());
  race.seam.ShowLeadReport(st.messageText +
                           std::string(static_cast<size_t>(std::max(0L, 46 - width)), ' '));

  // The rounding tone; the finish has its fanfare.
  if (ownLeg != kFinishedLeg) race.seam.SoundMarkTone();
}

}  // namespace kelvane
