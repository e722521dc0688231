#include "app/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace kelvane {

void CatchStopSignals() {
  sigset_t stop;
  sigemptyset(&stop);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop, signal);
  // Held back by every thread the program starts: the game takes them where it can stop.
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace kelvane
