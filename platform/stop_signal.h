// A signal (SIGINT, SIGTERM, SIGHUP) that asks the program to end. The program's handler only
// notes that it came; the backends and the input stage look at that note at their next step
// and end the program cleanly there, so that every output is written whole. Looking costs a
// load from memory and no call to the system.
#pragma once

#include <atomic>

namespace kelvane {

// The notes of the stop signals that have come, a bit each. A module loaded on its own (the
// window) holds its own copy of this code, which reads the program's notes once told where
// they are.
using StopSignalNotes = std::atomic<unsigned>;
const StopSignalNotes& ProgramStopSignalNotes();
void ReadStopSignalNotesFrom(const StopSignalNotes& notes);

// Takes SIGINT, SIGTERM and SIGHUP from now on by noting them (interrupted system calls go on).
void NoteStopSignals();
// The stop signal that has come, or 0 (SIGINT before SIGTERM before SIGHUP when several have).
int StopSignal();
// Throws ProgramExit with status 128 + the signal when one has come.
void EndIfStopSignalled();

}  // namespace kelvane
