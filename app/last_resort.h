// The program's last line of defence: whatever a run throws that nothing closer caught ends it
// with one line on standard error and status 1, never with an abort.
#pragma once

#include <functional>

namespace kelvane {

// The status `run` returns; 1, after "kelvane: out of memory" or "kelvane: internal error:
// WHAT", when it throws.
int RunToAnEnd(const std::function<int()>& run);

}  // namespace kelvane
