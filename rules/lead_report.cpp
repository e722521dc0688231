#include "rules/lead_report.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void ShowLeadReport(Game& g) { (void)g; }

}  // namespace kelvane
