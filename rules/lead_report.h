// The line at the foot of the race screen that names the leader after each start, rounding
// and finish.
#pragma once

#include <string>

namespace kelvane {

struct Race;
struct RaceState;

void ShowLeadReport(Race& race);
// The report's text as yacht `reporting` (whose status has just changed) has it shown: the
// place, the leader and the lead, without the blanks that fill the line.
std::string LeadReportText(const RaceState& st, int reporting);

}  // namespace kelvane
