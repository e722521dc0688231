#include "backends/headless/headless_backend.h"

#include <cmath>

#include "platform/platform_error.h"
#include "platform/virtual_pc.h"

namespace kelvane {

long HeadlessBackend::SecondsOfDay() {
  const long t = static_cast<long>(std::floor(kDefaultStartOfDay + now_)) % 86400;
  return t < 0 ? t + 86400 : t;
}

void HeadlessBackend::LetNotesGo() {
  // A queue that keeps every note for a WAV file lets none go.
  if (pc_ != nullptr) pc_->Sound().DropBefore(pc_->Sound().End());
}

void HeadlessBackend::Sleep(double seconds) {
  LetNotesGo();
  if (seconds > 0) now_ += seconds;
}

void HeadlessBackend::KeyWanted(bool blocking) {
  (void)blocking;
  LetNotesGo();
  throw ProgramExit{0, ExitReason::kKeysUsedUp};
}

}  // namespace kelvane
