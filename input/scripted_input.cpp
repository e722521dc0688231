#include "input/scripted_input.h"

#include <cmath>
#include <string>
#include <utility>

#include "screen/platform/virtual_pc.h"

namespace kelvane {

ScriptedInput::ScriptedInput(Backend& behind, std::vector<KeySegment> script)
    : behind_(behind), script_(std::move(script)) {}

void ScriptedInput::Attach(VirtualPC& pc) {
  pc_ = &pc;
  behind_.Attach(pc);
  pc.SetKeyFeed(this);
  pc.SetKeyObserver(this);
}

void ScriptedInput::TakeScriptClock() {
  if (const std::optional<long> clock = script_.TakeClock()) {
    dayAt_ = static_cast<double>(*clock) - behind_.Now();
  }
}

long ScriptedInput::SecondsOfDay() {
  TakeScriptClock();
  const long behind = behind_.SecondsOfDay();
  if (!dayAt_) return behind;
  const long t = static_cast<long>(std::floor(*dayAt_ + behind_.Now())) % 86400;
  return t < 0 ? t + 86400 : t;
}

void ScriptedInput::KeyWanted(bool blocking) {
  TakeScriptClock();
  if (!blocking && script_.TakeSkip()) return;
  if (const std::optional<std::string> key = script_.NextTypedKey()) {
    // The backend takes its events before the key is typed: a paused window holds it here.
    behind_.Poll();
    pc_->Keys().Push(*key);
    return;
  }
  behind_.KeyWanted(blocking);
}

void ScriptedInput::RacePassBegun(int raceClock) {
  raceClock_ = raceClock;
  passStartLook_ = lastLook_;
  script_.PassBegun(raceClock, pc_->Keys());
}

void ScriptedInput::RaceEnded() {
  script_.RaceEnded();
}

void ScriptedInput::BeforePolledLook(long look, KeyBuffer& keys) {
  lastLook_ = look;
  script_.PollReached(raceClock_, PollOfLook(look), keys);
}

void ScriptedInput::ClockRead(long secondsOfDay) {
  if (observer_ != nullptr) observer_->ClockRead(secondsOfDay);
}

void ScriptedInput::KeyRead(const std::string& key) {
  if (observer_ != nullptr) observer_->KeyRead(key);
}

void ScriptedInput::NoKeyFound() {
  if (observer_ != nullptr) observer_->NoKeyFound();
}

void ScriptedInput::PolledKeyRead(const std::string& key, long look) {
  if (observer_ != nullptr) observer_->RaceKeyRead(key, raceClock_, PollOfLook(look));
}

}  // namespace kelvane
