// The recording of a game written out as the game goes: each key, answer and reading of the
// clock reaches the file as soon as the recorder has written it, so a run that crashes or is
// killed loses at most the looks without a key it was still counting.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "input/game_recorder.h"
#include "platform/key_observer.h"

namespace kelvane {

// Tells the recorder what the game takes, then writes what the recorder settled.
class RecordingOut : public KeyObserver {
 public:
  // `recorder` and `out` outlive it.
  RecordingOut(GameRecorder& recorder, std::ostream& out) : recorder_(recorder), out_(out) {}

  void ClockRead(long secondsOfDay) override;
  void KeyRead(const std::string& key) override;
  void NoKeyFound() override;
  void PolledKeyRead(const std::string& key, int pass, long look) override;

  // Writes what the recorder has settled since the last write, and flushes it (after the
  // recording's end, the rest of it).
  void CatchUp();

 private:
  GameRecorder& recorder_;
  std::ostream& out_;
  std::size_t written_ = 0;
};

}  // namespace kelvane
