#include "backends/controls/front_end.h"

#include <algorithm>

#include "platform/virtual_pc.h"

namespace kelvane {

FrontEnd::FrontEnd(double speed, bool replay) : controls_(speed) {
  if (replay) replay_.emplace(controls_.Rate());
  clock_.SetRate(controls_.Rate(), 0);
}

void FrontEnd::Sleep(double seconds) {
  const double until = Now() + std::max(seconds, 0.0);
  for (;;) {
    TakeEvents();
    Service();
    const double left = clock_.RealSecondsUntil(until, RealNow());
    if (left <= 0) return;
    Wait(std::min(left, kLongestWait));
  }
}

void FrontEnd::KeyWanted(bool blocking) {
  HoldWhileStopped();
  if (replay_) ReplayEnded();
  KeyAsked(blocking);
  TakeEvents();
  Service();
  while (blocking && pc_->Keys().Empty()) WaitAWhile();
  KeyAskEnded(blocking);
}

void FrontEnd::HoldWhileStopped() {
  while (controls_.Stopped()) WaitAWhile();
}

void FrontEnd::RacePassBegun() {
  if (replay_ && replay_->StepEnds() && !controls_.PausedByPlayer()) {
    controls_.TogglePause();
    ControlsChanged();
  }
}

void FrontEnd::WaitAWhile() {
  Wait(kLongestWait);
  TakeEvents();
  Service();
}

void FrontEnd::ReplayEnded() {
  replay_->End();
  ControlsChanged();
  for (;;) WaitAWhile();
}

}  // namespace kelvane
