#include "backends/headless/headless_backend.h"

#include <optional>
#include <string>
#include <utility>

#include "screen/platform/virtual_pc.h"

namespace kelvane {

HeadlessBackend::HeadlessBackend(std::vector<KeySegment> script) : script_(std::move(script)) {}

void HeadlessBackend::Sleep(double seconds) {
  if (seconds > 0) now_ += seconds;
}

void HeadlessBackend::KeyWanted(bool blocking) {
  (void)blocking;  // a script never makes the game wait: it has a key now or it is done
  const std::optional<std::string> key = script_.NextTypedKey();
  if (!key) throw ProgramExit{0};
  pc_->Keys().Push(*key);
}

void HeadlessBackend::RacePassBegun(int raceClock) {
  script_.PassBegun(raceClock, pc_->Keys());
}

}  // namespace kelvane
