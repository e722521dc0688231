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

// "At 1 st MARK :" and the like, for the point L both yachts have passed, after `text`.
void AddPlaceText(std::string& text, long point) {
  if (point == kFirstLeg) {
    text += "At START :";
  } else if (point == kFinishedLeg) {
    text += "At FINISH :";
  } else {
    static const char* const kSuffix[] = {"", "", " st", " nd", " rd", " th", " th"};
    text.append("At").append(NumberText(static_cast<float>(point - 1)));
    text.append(kSuffix[point]).append(" MARK :");
  }
}

// The lead in minutes and seconds; from an hour on, in hours and minutes (from a hundred hours
// on, in hours alone), so the line keeps within its 46 columns without losing the hours.
void AddLeadText(std::string& text, long seconds) {
  if (seconds < 3600) {
    text.append(NumberText(static_cast<float>(seconds / 60))).append("m ");
    text.append(NumberText(static_cast<float>(seconds % 60))).append("s ");
    return;
  }
  text.append(NumberText(static_cast<float>(seconds / 3600))).append("h ");
  if (seconds < 100 * 3600) {
    text.append(NumberText(static_cast<float>(seconds % 3600 / 60))).append("m ");
  }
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

namespace {

void PutLeadReportText(const RaceState& st, int reporting, std::string& text) {
  const Standing s = StandingOf(st, reporting);
  text.clear();
  AddPlaceText(text, s.point);
  text += st.boats[s.leader].boatName;
  if (s.bothStarted) {
    text += " 's lead =";
    AddLeadText(text, RoundNearest(s.lead));
  } else {
    text += " Leads";
  }
}

}  // namespace

std::string LeadReportText(const RaceState& st, int reporting) {
  std::string text;
  PutLeadReportText(st, reporting, text);
  return text;
}

void ShowLeadReport(Race& race) {
  RaceState& st = race.st;
  PutLeadReportText(st, st.B(), st.messageText);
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
  std::string& line = st.lineText;
  line.assign(st.messageText);
  if (line.size() < 46) line.append(46 - line.size(), ' ');
  race.seam.ShowLeadReport(line);

  // The rounding tone; the finish has its fanfare.
  if (ownLeg != kFinishedLeg) race.seam.SoundMarkTone();
}

}  // namespace kelvane
