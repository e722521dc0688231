// Records a game as a key script that plays it again: every reading of the time of day as
// {clock HH:MM:SS}, every key the game took where it took it (keys taken outside a race typed
// on request, race keys stamped {poll N P} with the pass and the look at the keyboard buffer
// that took them), looks without a key outside a race as {skip N}, and how and where the game
// ended as {end}; first of all, the version of the game. Keys a flush threw away were never taken
// and are not recorded.
#pragma once

#include <string>

#include "input/game_place.h"
#include "platform/key_observer.h"
#include "platform/platform_error.h"

namespace kelvane {

class GameRecorder : public KeyObserver {
 public:
  // With a `version`, the recording begins by naming the version of the game that made it.
  explicit GameRecorder(const std::string& version = "");

  void ClockRead(long secondsOfDay) override;
  void KeyRead(const std::string& key) override;
  void NoKeyFound() override;
  // A race key, at its race pass (by the race clock) and look of that pass.
  void PolledKeyRead(const std::string& key, int raceClock, long poll) override;

  // The game ended, at `place`, for `reason` with `status`: the recording ends with an
  // {end} directive that says so. Nothing is recorded after it.
  void End(ExitReason reason, int status, const GamePlace& place);

  // The script so far, ending in a line end.
  std::string Script() const;
  // The part of the script that stands as it will stay: Script() but the looks without a key
  // still being counted. It only grows, so it can be written out as it grows.
  const std::string& Settled() const { return text_; }

 private:
  // Before something typed on request: back from race keys, and the looks without a key.
  void ToPlain();
  void WriteSkips();

  std::string text_;
  bool inRace_ = false;  // the last thing written was a race key
  int lastPass_ = 0;
  long lastPoll_ = 0;
  long skips_ = 0;  // looks without a key not yet written
  bool ended_ = false;
};

}  // namespace kelvane
