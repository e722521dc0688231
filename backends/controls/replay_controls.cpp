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

}  // namespace kelvane
