#include "app/stop_signals.h"

#include <csignal>

#include "platform/stop_signal.h"

namespace kelvane {

void CatchStopSignals() {
  // Noted by a handler: the game takes them where it can stop.
  NoteStopSignals();
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace kelvane
