#include "backends/headless/headless_backend.h"

#include <cmath>

#include "platform/platform_error.h"

namespace kelvane {

long HeadlessBackend::SecondsOfDay() {
  const long t = static_cast<long>(std::floor(kDefaultStartOfDay + now_)) % 86400;
  return t < 0 ? t + 86400 : t;
}

void HeadlessBackend::Sleep(double seconds) {
  if (seconds > 0) now_ += seconds;
}

void HeadlessBackend::KeyWanted(bool blocking) {
  (void)blocking;
  throw ProgramExit{0, ExitReason::kKeysUsedUp};
}

}  // namespace kelvane
