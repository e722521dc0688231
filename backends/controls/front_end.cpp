#include "backends/controls/front_end.h"

#include <algorithm>

#include "backends/controls/pace_steps.h"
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
  HoldThenHandOverKeys();
  if (replay_) ReplayEnded();
  KeyAsked(blocking);
  TakeEvents();
  Service();
  while (blocking && pc_->Keys().Empty()) {
    WaitAWhile();
    // Paused at a question: the keys typed meanwhile answer it when the game goes on.
    HandOverKeys();
  }
  KeyAskEnded(blocking);
}

void FrontEnd::HoldThenHandOverKeys() {
  while (controls_.Stopped()) WaitAWhile();
  HandOverKeys();
}

void FrontEnd::HandOverKeys() {
  if (controls_.Stopped()) return;
  while (!kept_.Empty()) {
    const std::string key = kept_.Take();
    pc_->Keys().Push(key);
    KeyBuffered(key);
  }
}

void FrontEnd::KeyTyped(const std::string& key) {
  if (replay_) return;
  if (controls_.Stopped() || !kept_.Empty()) {
    kept_.Keep(key);
    return;
  }
  pc_->Keys().Push(key);
  KeyBuffered(key);
}

void FrontEnd::StepPace(bool faster) {
  const double speed = faster ? FasterPace(controls_.Speed()) : SlowerPace(controls_.Speed());
  if (speed == controls_.Speed()) return;
  controls_.SetSpeed(speed);
  paceStepped_ = true;
  ControlsChanged();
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
