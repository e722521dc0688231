// A run without a window: a virtual clock that never sleeps for real, and keys only from a
// key script. When the game asks for a key outside a race and the script has none to give,
// the run ends (status 0).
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
  void Sleep(double seconds) override;
  void Poll() override {}
  void KeyWanted(bool blocking) override;
  void RacePassBegun(int raceClock) override;
  void RaceEnded() override { script_.RaceEnded(); }

 private:
  VirtualPC* pc_ = nullptr;
  double now_ = 0;
  KeyScript script_;
};

}  // namespace kelvane
