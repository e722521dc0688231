// The line at the foot of the race screen that names the leader after each start, rounding
// and finish.
#pragma once

namespace kelvane {

struct Game;

void ShowLeadReport(Game& g);

}  // namespace kelvane
