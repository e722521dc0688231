// A run without a window: a virtual clock that never sleeps for real, and no keys of its own
// (scripted keys come from the input stage in front of it). When the game asks for a key that
// nothing has typed, the run ends (status 0). The day starts at kDefaultStartOfDay. Nothing is
// played: the notes the game sounds are let go as soon as it waits, unless every note is kept
// for a WAV file, so that a game of any length holds no more of them than one pass sounds.
#pragma once

#include "platform/backend.h"

namespace kelvane {

class HeadlessBackend : public Backend {
 public:
  void Attach(VirtualPC& pc) override { pc_ = &pc; }
  double Now() override { return now_; }
  long SecondsOfDay() override;
  void Sleep(double seconds) override;
  void Poll() override { LetNotesGo(); }
  // Nobody is there to type: the run is over.
  void KeyWanted(bool blocking) override;
  bool PlayerTypes() const override { return false; }

 private:
  void LetNotesGo();

  VirtualPC* pc_ = nullptr;
  double now_ = 0;
};

}  // namespace kelvane
