// Scripted keys in front of any backend: the keys of a key script, a recording or a replay are
// typed here, where and when the script places them, for a headless run, a window or a page
// alike; the backend behind only shows, sounds, keeps time and takes the player's keys.
//
// It stands between the virtual PC and the backend (the PC's backend is this stage), types
// keys ahead before the looks of a race pass (the PC's key feed), follows the race loop's
// passes (a race watcher) and places each key the game takes at its pass and look for a
// recorder or a replay's check (the PC's key observer).
#pragma once

#include <optional>
#include <vector>

#include "flow/race_watcher.h"
#include "input/game_key_observer.h"
#include "input/key_script.h"
#include "screen/platform/backend.h"
#include "screen/platform/key_feed.h"
#include "screen/platform/key_observer.h"

namespace kelvane {

class ScriptedInput : public Backend, public KeyFeed, public KeyObserver, public RaceWatcher {
 public:
  // `behind` shows the game; `script` is typed ahead of the player's keys.
  explicit ScriptedInput(Backend& behind, std::vector<KeySegment> script = {});

  // Follows every key the game takes (nullptr: nothing does).
  void SetObserver(GameKeyObserver* observer) { observer_ = observer; }

  // The backend's side: everything but the keys is the backend's behind.
  void Attach(VirtualPC& pc) override;
  double Now() override { return behind_.Now(); }
  // The time of day the script has set with {clock}, run on from there; else the backend's.
  long SecondsOfDay() override;
  void Sleep(double seconds) override { behind_.Sleep(seconds); }
  void Poll() override { behind_.Poll(); }
  // The script's next key typed on request, or its {skip}; the backend's when it has none.
  void KeyWanted(bool blocking) override;
  void Shown(const ShowingInfo& info) override { behind_.Shown(info); }

  // The race loop's side.
  void RacePassBegun(int raceClock) override;
  void RaceEnded() override;

  // The PC's side: keys typed ahead for a look, and the keys the game takes.
  void BeforePolledLook(long look, KeyBuffer& keys) override;
  void ClockRead(long secondsOfDay) override;
  void KeyRead(const std::string& key) override;
  void NoKeyFound() override;
  void PolledKeyRead(const std::string& key, long look) override;

 private:
  // A time of day the script has reached: the clock reads it now and runs on from it.
  void TakeScriptClock();
  // The look `look` counted within the pass under way (from 1).
  int PollOfLook(long look) const { return static_cast<int>(look - passStartLook_); }

  Backend& behind_;
  VirtualPC* pc_ = nullptr;
  KeyScript script_;
  GameKeyObserver* observer_ = nullptr;
  std::optional<double> dayAt_;  // the script's time of day when the backend's clock was 0
  int raceClock_ = 0;            // of the race pass under way
  long passStartLook_ = 0;       // the PC's looks while polling, before this pass
  long lastLook_ = 0;            // the PC's looks while polling, so far
};

}  // namespace kelvane
