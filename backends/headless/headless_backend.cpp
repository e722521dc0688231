#include "backends/headless/headless_backend.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "screen/platform/virtual_pc.h"

namespace kelvane {

HeadlessBackend::HeadlessBackend(std::vector<KeySegment> script) : script_(std::move(script)) {}

void HeadlessBackend::TakeScriptClock() {
  if (const std::optional<long> clock = script_.TakeClock()) {
    startOfDay_ = static_cast<double>(*clock) - now_;
  }
}

long HeadlessBackend::SecondsOfDay() {
  TakeScriptClock();
  const long t = static_cast<long>(std::floor(startOfDay_ + now_)) % 86400;
  return t < 0 ? t + 86400 : t;
}

void HeadlessBackend::Sleep(double seconds) {
  if (seconds > 0) now_ += seconds;
}

void HeadlessBackend::KeyWanted(bool blocking) {
  // A script never makes the game wait: it has a key now or it is done.
  TakeScriptClock();
  if (!blocking && script_.TakeSkip()) return;
  const std::optional<std::string> key = script_.NextTypedKey();
  if (!key) throw ProgramExit{0};
  pc_->Keys().Push(*key);
}

void HeadlessBackend::RacePassBegun(int raceClock) {
  script_.PassBegun(raceClock, pc_->Keys());
}

void HeadlessBackend::RacePoll(int raceClock, int poll) {
  script_.PollReached(raceClock, poll, pc_->Keys());
}

}  // namespace kelvane
