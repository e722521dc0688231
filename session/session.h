// One game session, as every program starts a game: the scripted input in front of the caller's
// backend (the keys of a script or a recording, typed at their places), the virtual PC on it,
// the recorder of the game's keys and the check of a replay behind it, the race trace, the
// skipper's guide, and the one Game with its answers and its limit on the passes. Run() plays it
// until the program ends and says how it ended; what a program does with that (its messages,
// dumps and files) stays the program's.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "flow/race_watcher.h"
#include "input/game_recorder.h"
#include "input/key_script.h"
#include "input/replay_check.h"
#include "input/scripted_input.h"
#include "platform/backend.h"
#include "platform/key_observer.h"
#include "platform/platform_error.h"
#include "platform/virtual_pc.h"
#include "screen/game.h"
#include "session/game_version.h"

namespace kelvane {

// When the guide works out its facts. It always follows the race; its facts cost a little at
// every yacht's turn, so they are worked out only where they are looked at.
enum class GuideWanted {
  kWhenShown,  // while the backend shows the guide
  kAlways,     // at every yacht's turn (a dump of the guide at the end, or to run it throughout)
};

struct SessionOptions {
  PlatformOptions platform;      // the data folder; every note kept for a WAV file
  GameAnswers answers;           // given in advance; a question without one is asked
  std::optional<int> maxPasses;  // the program ends (status 3) at this race clock
  // Typed ahead of the player's keys; with `replay`, the recording that types every key.
  KeySegments script;
  // A recorded game played again: the keys of its recording (CheckRecording's), which the game
  // must read in order (UnreadKeys()).
  std::optional<RecordedKeys> replay;
  // Record the game as a key script (Recorder()), beginning with `recordingVersion` ("": no
  // version named). A replay records what it plays, naming the version its recording names.
  bool record = false;
  std::string recordingVersion = GameVersion();
  // With `record`, where the recording is written as the game goes, each thing it takes as
  // soon as it is recorded (nullptr: it is only kept, for Recorder()).
  std::ostream* recordingOut = nullptr;
  // Where the race trace goes (nullptr: no trace); afterMatchEnd runs once each match's end is
  // written and flushed.
  std::ostream* trace = nullptr;
  std::function<void()> afterMatchEnd;
  GuideWanted guide = GuideWanted::kWhenShown;
  // Also told of everything the game takes from the keyboard and the clock, after the recorder
  // (nullptr: nothing else is).
  KeyObserver* keysTaken = nullptr;
  // Also told of the race as it goes on, after the input stage (nullptr: nothing else is).
  RaceWatcher* raceWatcher = nullptr;
  // A match on two machines: the yacht this side's skipper sails, as the guide names it (0:
  // every player is at this keyboard).
  int ownBoat = 0;
  // A match on two machines: the script's answers at "race again" go here, not to the game
  // (nullptr: they are typed as any other key).
  std::function<void(char)> raceAgainAnswered;
};

// How the program ended: the status it exits with, and why.
struct SessionEnd {
  int status = 0;
  ExitReason reason = ExitReason::kGameOver;
};

class Session {
 public:
  // The game on `backend`, which outlives the session, as do `options.trace`,
  // `options.recordingOut` and `options.keysTaken`.
  Session(Backend& backend, SessionOptions options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Plays once, until the player declines another race (status 0) or a ProgramExit ends it (a
  // used-up script, a closed window, the pass limit...); the recording ends with how it ended.
  // Anything else thrown (a failing service, a fault of the program, a backend's own unwinding)
  // goes on to the caller, with the recording not ended.
  SessionEnd Run();
  // The game stopped on an error its caller caught from Run(): status 1, the recording ended as
  // failed where the game stood.
  SessionEnd Failed();

  // The virtual PC, for its screen, text and sound once the game has ended.
  VirtualPC& Pc();
  // Where the game stands or ended, and how a replay's recording ended it.
  const ScriptedInput& Input() const;
  // The recording of the game (what it has recorded so far, until Run() has ended).
  const GameRecorder& Recorder() const;
  // For a replay: nothing when the game read every key of its recording in order, else the
  // first key it did not read and where it stands. Nothing without a replay.
  std::optional<std::string> UnreadKeys() const;
  // The guide's lines for the race as it stands now (or stood when it ended), each ended by
  // "\n".
  std::string GuideNow();

 private:
  struct Parts;
  // The recording ends with how and where the game ended.
  void EndRecording(const SessionEnd& end);

  std::unique_ptr<Parts> parts_;
};

}  // namespace kelvane
