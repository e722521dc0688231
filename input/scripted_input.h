// Scripted keys in front of any backend: the keys of a key script, a recording or a replay are
// typed here, where and when the script places them, for a headless run, a window or a page
// alike; the backend behind only shows, sounds, keeps time and takes the player's keys.
//
// It stands between the virtual PC and the backend (the PC's backend is this stage), types
// keys ahead before the looks of a race pass (the PC's key feed), follows the race loop's
// passes (a race watcher) and places each key the game takes at its pass and look for a
// recorder or a replay's check (the PC's key observer). It also knows where the game is, so
// that a recording can say where its game ended, and a replay ends there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flow/race_watcher.h"
#include "input/game_place.h"
#include "input/key_script.h"
#include "platform/backend.h"
#include "platform/key_feed.h"
#include "platform/key_observer.h"
#include "screen/showing.h"

namespace kelvane {

class ScriptedInput : public Backend, public KeyFeed, public KeyObserver, public RaceWatcher {
 public:
  // `behind` shows the game; `script` is typed ahead of the player's keys. With `replay` the
  // script is a recorded game that supplies every key: where it is used up without saying
  // how its game ended, the replay ends there as cut short.
  explicit ScriptedInput(Backend& behind, KeySegments script = {}, bool replay = false);

  // Follows every key the game takes, race keys at their pass and look (nullptr: nothing
  // does).
  void SetObserver(KeyObserver* observer) { observer_ = observer; }
  // A match on two machines: the script's answers at "race again" (Y or N) are not typed but
  // told to `answered`, and the backend behind types the answer the two sides decide.
  void SetRaceAgainAnswers(std::function<void(char)> answered) {
    raceAgainAnswered_ = std::move(answered);
  }
  // Where the game stands now (or stood when the program ended).
  const GamePlace& Place() const { return place_; }
  // The program ended where its recording said (or where a replay's recording was cut).
  bool EndedByRecording() const { return endedByRecording_; }
  // Where a replay's recording was cut short ("in race pass 12, at look 3").
  const std::string& CutPlace() const { return cutPlace_; }
  // It was cut short there because its next key, typed on request, stood before keys of the
  // race under way (KeyScript::TypedKeysBeforeRaceKeys): a key the recorder would have stamped
  // with its pass and look, found without its stamp.
  bool FoundUnstamped() const { return unstamped_; }
  // No key can reach the race any more: nobody types (a headless run, or a replay, whose
  // recording types every key), none waits in the buffer, the script holds none for the race
  // and no recording's end is on its way.
  bool NoRaceKeyToCome();

  // The backend's side: everything but the keys is the backend's behind.
  void Attach(VirtualPC& pc) override;
  double Now() override { return behind_.Now(); }
  // The time of day the script has set with {clock}, run on from there; else the backend's.
  long SecondsOfDay() override;
  void Sleep(double seconds) override;
  void Poll() override;
  // The script's next key typed on request, or its {skip}; the backend's when it has none.
  void KeyWanted(bool blocking) override;
  void Shown(const ShowingInfo& info) override;
  void ShowsBeside(ShownBeside& beside) override { behind_.ShowsBeside(beside); }

  // The race loop's side.
  void RacePassBegun(int raceClock) override;
  void RaceEnded(const Game& g) override;

  // The PC's side: keys typed ahead for a look, and the keys the game takes.
  void BeforePolledLook(long look, KeyBuffer& keys) override;
  void ClockRead(long secondsOfDay) override;
  void KeyRead(const std::string& key) override;
  void NoKeyFound() override;
  void PolledKeyRead(const std::string& key, int pass, long look) override;

 private:
  // One call of the game to wait, take events or ask for a key.
  template <typename Body>
  void InCall(bool mayStop, Body&& body);
  void BeginCall(bool mayStop);
  // A time of day the script has reached: the clock reads it now and runs on from it.
  void TakeScriptClock();
  // The game has taken something: the place moves on, and a recording's end may be reached.
  void Taken();
  // A recording's end has been reached: at once, or after its waits.
  void Reach(const RecordingEnd& end);
  void Reach(const KeyScript::Reached& reached);
  // The program ends as the recording says; a window first shows its last screen until the
  // player lets it go.
  [[noreturn]] void EndAsRecorded(const RecordingEnd& end);
  // A replay's window shows that the replay has ended and waits until the player lets it go
  // (a key or a close); headless goes on at once.
  void ShowReplayEnded();
  // At the race-again question, a replay whose recorded game ended by its next answer holds on
  // the time breakdown before that answer is typed.
  void HoldBeforeLastAnswer();
  // A replay's recording is used up without its end, or can go no further (`unstamped`).
  [[noreturn]] void CutShort(bool unstamped = false);

  Backend& behind_;
  VirtualPC* pc_ = nullptr;
  KeyScript script_;
  bool replay_;
  KeyObserver* observer_ = nullptr;
  std::optional<double> dayAt_;  // the script's time of day when the backend's clock was 0
  long passStartLook_ = 0;       // the PC's looks while polling, before this pass
  long lastLook_ = 0;            // the PC's looks while polling, so far
  int waitsLeft_ = 0;            // before the end reached
  GamePlace place_;
  ShowingInfo showing_;
  std::function<void(char)> raceAgainAnswered_;
  std::optional<RecordingEnd> end_;      // reached: the program ends after its waits
  int keysBeforeEnd_ = 0;                // race keys still to be taken before the end is reached
  std::optional<RecordingEnd> heldEnd_;  // waits for those keys
  bool endedByRecording_ = false;
  std::string cutPlace_;
  bool unstamped_ = false;
};

}  // namespace kelvane
