// A run without a window: a virtual clock that never sleeps for real, and keys only from a
// key script. When the game asks for a key outside a race and the script has none to give,
// the run ends (status 0). The day starts at kDefaultStartOfDay unless the script sets the
// time of day with {clock HH:MM:SS}.
#pragma once

#include <vector>

#include "backends/headless/key_script.h"
#include "screen/platform/backend.h"

namespace kelvane {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(std::vector<KeySegment> script = {});

  void Attach(VirtualPC& pc) override { pc_ = &pc; }
  double Now() override { return now_; }
  long SecondsOfDay() override;
  void Sleep(double seconds) override;
  void Poll() override {}
  void KeyWanted(bool blocking) override;
  void RacePassBegun(int raceClock) override;
  void RacePoll(int raceClock, int poll) override;
  void RaceEnded() override { script_.RaceEnded(); }

 private:
  // A time of day the script has reached: the clock reads it now and runs on from it.
  void TakeScriptClock();

  VirtualPC* pc_ = nullptr;
  double now_ = 0;
  double startOfDay_ = kDefaultStartOfDay;  // the time of day when now_ was 0
  KeyScript script_;
};

}  // namespace kelvane
