// A run without a window: a virtual clock that never sleeps for real, and no keys of its own
// (scripted keys come from the input stage in front of it). When the game asks for a key that
// nothing has typed, the run ends (status 0). The day starts at kDefaultStartOfDay.
#pragma once

#include "platform/backend.h"

namespace kelvane {

class HeadlessBackend : public Backend {
 public:
  void Attach(VirtualPC& pc) override { (void)pc; }
  double Now() override { return now_; }
  long SecondsOfDay() override;
  void Sleep(double seconds) override;
  void Poll() override {}
  // Nobody is there to type: the run is over.
  void KeyWanted(bool blocking) override;

 private:
  double now_ = 0;
};

}  // namespace kelvane
