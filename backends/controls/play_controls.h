// The window's own controls of the game's pace: the chosen pace, pause, the help that pauses
// while it shows, and fast forward while a key is held. Kept apart from the window so that a
// replay can drive the same pace.
#pragma once

namespace kelvane {

class PlayControls {
 public:
  // How many times faster fast forward runs than the chosen pace.
  static constexpr double kFastForward = 4.0;

  // `speed` is the chosen pace (2 = twice as fast).
  explicit PlayControls(double speed = 1.0) : speed_(speed) {}

  void TogglePause() { paused_ = !paused_; }
  void ToggleHelp() { help_ = !help_; }
  void SetFastForward(bool on) { fastForward_ = on; }
  void SetSpeed(double speed) { speed_ = speed; }

  // The chosen pace, before fast forward.
  double Speed() const { return speed_; }
  bool PausedByPlayer() const { return paused_; }
  bool HelpShown() const { return help_; }
  bool FastForward() const { return fastForward_; }
  // The game stands still: paused, or the help is showing.
  bool Stopped() const { return paused_ || help_; }
  // Game seconds per real second while the game runs.
  double Rate() const { return fastForward_ ? speed_ * kFastForward : speed_; }

 private:
  double speed_;
  bool paused_ = false;
  bool help_ = false;
  bool fastForward_ = false;
};

}  // namespace kelvane
