/*
 * Runs the game's waits and key requests as loops that take events, tell the match of changes and
 * serve picture and sound, through steps that a derived class supplies. Typed keys go straight to
 * the key buffer, or through kept_ while the game stands still. The told values hold what the
 * other side of a match already knows, so that TellMatch sends only differences.
 */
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
    TellMatch();
    Service();
    // The target is in game time, so it is converted again on each turn: events may have changed
    // the rate or stopped the clock.
    const double left = clock_.RealSecondsUntil(until, RealNow());
    if (left <= 0) return;
    if (back_ != nullptr) back_->WhileWaiting();
    Wait(std::min(left, LongestWait()));
  }
}

void FrontEnd::KeyWanted(bool blocking) {
  HoldThenHandOverKeys();
  // ReplayEnded does not return; only an exception, such as the ProgramExit of TakeEvents, leaves
  // it.
  if (replay_) ReplayEnded();
  KeyAsked(blocking);
  TakeEvents();
  TellMatch();
  Service();
  while (blocking && pc_->Keys().Empty()) {
    WaitAWhile();
    // Paused at a question: the keys typed meanwhile answer it when the game goes on.
    HandOverKeys();
  }
  KeyAskEnded(blocking);
}

void FrontEnd::HoldThenHandOverKeys() {
  TellMatch();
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
  // Keys still kept after the game goes on must be handed over first, or this one would overtake
  // them.
  if (controls_.Stopped() || !kept_.Empty()) {
    kept_.Keep(key);
    return;
  }
  pc_->Keys().Push(key);
  KeyBuffered(key);
}

void FrontEnd::MatchBegun(net::MatchBack* back, int seat) {
  back_ = back;
  seat_ = seat;
  // A pause already in force is not announced, but a pace other than 1.0 is at the next TellMatch.
  toldPaused_ = controls_.PausedByPlayer();
  toldRate_ = 1.0;
}

void FrontEnd::TellMatch() {
  if (back_ == nullptr) return;
  if (controls_.PausedByPlayer() != toldPaused_) {
    toldPaused_ = controls_.PausedByPlayer();
    friendPaused_ = false;
    back_->PausePressed(toldPaused_);
  }
  if (controls_.Rate() == toldRate_) return;
  if (seat_ == 2) {
    // The guest's game goes at the host's pace: its own pace keys change nothing.
    controls_.SetFastForward(false);
    controls_.SetSpeed(toldRate_);
    ControlsChanged();
    return;
  }
  toldRate_ = controls_.Rate();
  back_->PaceChanged(toldRate_);
}

void FrontEnd::FriendPaused(bool paused) {
  friendPaused_ = paused;
  // Set before the toggle, so that TellMatch does not send the friend's pause back.
  toldPaused_ = paused;
  if (controls_.PausedByPlayer() == paused) return;
  controls_.TogglePause();
  ControlsChanged();
}

void FrontEnd::HostPace(double rate) {
  if (seat_ != 2) return;
  toldRate_ = rate;
  controls_.SetFastForward(false);
  controls_.SetSpeed(rate);
  ControlsChanged();
}

void FrontEnd::MatchNote(const std::string& note) {
  if (note == note_) return;
  note_ = note;
  ControlsChanged();
}

void FrontEnd::StepPace(bool faster) {
  if (seat_ == 2) return;  // the host sets the pace of a match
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
  if (back_ != nullptr) back_->WhileWaiting();
  Wait(LongestWait());
  TakeEvents();
  TellMatch();
  Service();
}

void FrontEnd::ReplayEnded() {
  replay_->End();
  ControlsChanged();
  for (;;) WaitAWhile();
}

}  // namespace kelvane
