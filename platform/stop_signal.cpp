#include "platform/stop_signal.h"

#include <csignal>
#include <initializer_list>

#include "platform/platform_error.h"

namespace kelvane {

int StopSignal() {
  // The signals wait in the process's pending set, which every copy of this code sees alike.
  sigset_t pending;
  sigemptyset(&pending);
  if (sigpending(&pending) != 0) return 0;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (sigismember(&pending, signal) == 1) return signal;
  }
  return 0;
}

void EndIfStopSignalled() {
  const int signal = StopSignal();
  if (signal != 0) throw ProgramExit{128 + signal, ExitReason::kSignal};
}

}  // namespace kelvane
