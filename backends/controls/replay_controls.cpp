#include "backends/controls/replay_controls.h"

#include <algorithm>

namespace kelvane {

void ReplayControls::Faster() {
  speed_ = std::min(speed_ * 2, kFastest);
}

void ReplayControls::Slower() {
  speed_ = std::max(speed_ / 2, kSlowest);
}

bool ReplayControls::StepEnds() {
  if (!stepping_) return false;
  stepping_ = false;
  return true;
}

std::vector<std::string> ReplayControls::StatusItems(bool paused) const {
  // Short enough that with "muted", "paused" and the slowest speed the strip of a window 1280
  // pixels wide still holds them beside its help hint.
  if (ended_) return {"replay ended", "any key quits"};
  if (paused) return {"replay", "Space go on", "Right step"};
  return {"replay", "Space pause", "+ - speed", "Esc quits"};
}

bool ApplyReplayAction(ReplayAction action, bool inRace, ReplayControls& replay,
                       PlayControls& controls) {
  switch (action) {
    case ReplayAction::kTogglePause:
      replay.StepEnds();  // a pause or a resume ends a step under way
      controls.TogglePause();
      return true;
    case ReplayAction::kStep:
      // One pass on from a pause in a race; the pass's beginning pauses again.
      if (!controls.PausedByPlayer() || !inRace) return false;
      replay.StartStep();
      controls.TogglePause();
      return true;
    case ReplayAction::kFaster:
      replay.Faster();
      controls.SetSpeed(replay.Speed());
      return true;
    case ReplayAction::kSlower:
      replay.Slower();
      controls.SetSpeed(replay.Speed());
      return true;
    case ReplayAction::kQuit:
    case ReplayAction::kNone:
      break;
  }
  return false;
}

}  // namespace kelvane
