// A recorded game played in a window or a page: the recording supplies every key of the game,
// so the keyboard drives the replay instead. Space or F9 pauses and resumes, Right steps one race
// pass while paused, + and - make it faster and slower, Escape quits (F10 held, F1, F11 and
// F12 do what they do in any game). When the recording is used up, or its game is about to end
// by its last answer to the race-again question, the window stays on the last screen (the time
// breakdown) until a key is pressed or the window is closed.
#pragma once

#include <string>
#include <vector>

#include "backends/controls/play_controls.h"

namespace kelvane {

enum class ReplayAction {
  kNone,         // not a key of the replay
  kTogglePause,  // Space, F9, Pause
  kStep,         // Right arrow
  kFaster,       // +
  kSlower,       // -
  kQuit,         // Escape
};

class ReplayControls {
 public:
  // The slowest and fastest paces + and - reach, as --speed allows them.
  static constexpr double kSlowest = 0.01;
  static constexpr double kFastest = 1000;

  explicit ReplayControls(double speed = 1.0) : speed_(speed) {}

  // The chosen pace (before fast forward): + doubles it, - halves it.
  double Speed() const { return speed_; }
  void Faster();
  void Slower();

  // A step runs the game from a pause to the beginning of the next race pass.
  void StartStep() { stepping_ = true; }
  // A race pass has begun: true when a step ends here (the game pauses again).
  bool StepEnds();
  bool Stepping() const { return stepping_; }

  // The recording is used up (the game asked for a key it does not hold), or holds only the
  // answer that ended its game.
  void End() { ended_ = true; }
  bool Ended() const { return ended_; }

  // What the status strip adds while a replay plays (the keys that matter now: paused, the
  // step), or once it has ended.
  std::vector<std::string> StatusItems(bool paused) const;

 private:
  double speed_;
  bool stepping_ = false;
  bool ended_ = false;
};

// What a replay key does to the replay's pace and the game's pause, the same in a window and
// in a page; `inRace` when the race shows (a step runs a race pass). Returns false when the key
// changed nothing; kQuit is the backend's own to carry out.
bool ApplyReplayAction(ReplayAction action, bool inRace, ReplayControls& replay,
                       PlayControls& controls);

}  // namespace kelvane
