// SIGINT, SIGTERM and SIGHUP end a run cleanly: a handler notes them, and the game ends at its
// next wait with every output written whole (status 128 + the signal). A closed pipe on
// standard output or error never kills a run.
#pragma once

namespace kelvane {

void CatchStopSignals();

}  // namespace kelvane
