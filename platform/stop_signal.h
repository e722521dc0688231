// A signal (SIGINT, SIGTERM, SIGHUP) that asks the program to end. The program holds these
// signals back (they wait, pending), and the backends and the input stage look for one at
// their next step and end the program cleanly there, so that every output is written whole.
#pragma once

namespace kelvane {

// The stop signal waiting to be taken, or 0.
int StopSignal();
// Throws ProgramExit with status 128 + the signal when one is waiting.
void EndIfStopSignalled();

}  // namespace kelvane
