#include "platform/stop_signal.h"

#include <atomic>
#include <csignal>

#include "platform/platform_error.h"

namespace kelvane {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A bit for each stop signal that has come, in the order of kStopSignals; set by the handler,
// which may run on any thread.
StopSignalNotes gCome{0};
static_assert(StopSignalNotes::is_always_lock_free, "the handler may only touch it lock-free");
// The notes this copy of the code reads: its own, or the program's.
const StopSignalNotes* gRead = &gCome;

unsigned Bit(int signal) {
  unsigned bit = 1;
  for (const int s : kStopSignals) {
    if (s == signal) return bit;
    bit <<= 1;
  }
  return 0;
}

extern "C" void NoteStopSignal(int signal) {
  gCome.fetch_or(Bit(signal), std::memory_order_relaxed);
}

}  // namespace

const StopSignalNotes& ProgramStopSignalNotes() {
  return gCome;
}

void ReadStopSignalNotesFrom(const StopSignalNotes& notes) {
  gRead = &notes;
}

void NoteStopSignals() {
  struct sigaction note {};
  note.sa_handler = NoteStopSignal;
  sigemptyset(&note.sa_mask);
  for (const int signal : kStopSignals) sigaddset(&note.sa_mask, signal);
  note.sa_flags = SA_RESTART;
  for (const int signal : kStopSignals) sigaction(signal, &note, nullptr);
}

int StopSignal() {
  const unsigned come = gRead->load(std::memory_order_relaxed);
  if (come == 0) [[likely]] {
    return 0;
  }
  for (const int signal : kStopSignals) {
    if ((come & Bit(signal)) != 0) return signal;
  }
  return 0;
}

void EndIfStopSignalled() {
  const int signal = StopSignal();
  if (signal != 0) throw ProgramExit{128 + signal, ExitReason::kSignal};
}

}  // namespace kelvane
