/*
 * Maps key presses to replay actions and keeps the replay's speed, its pending single step and
 * whether it has ended. The window code applies an action, then carries the new speed or pause to
 * its clock and sound.
 */
#include "backends/sdl/replay_controls.h"

#include <algorithm>

namespace kelvane {

ReplayAction ReplayActionOfKey(const SDL_Keysym& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  switch (key.sym) {
    case SDLK_SPACE:
    case SDLK_F9:
    case SDLK_PAUSE:
      return ReplayAction::kTogglePause;
    case SDLK_RIGHT:
      return ReplayAction::kStep;
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
      return ReplayAction::kFaster;
    case SDLK_EQUALS:  // the + of most keyboards is a shifted =
      return shift ? ReplayAction::kFaster : ReplayAction::kNone;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return ReplayAction::kSlower;
    case SDLK_ESCAPE:
      return ReplayAction::kQuit;
    default:
      return ReplayAction::kNone;
  }
}

// Doubles up to kFastest. After a clamped step, going slower need not lead back to the speed
// before.
void ReplayControls::Faster() {
  speed_ = std::min(speed_ * 2, kFastest);
}

void ReplayControls::Slower() {
  speed_ = std::max(speed_ / 2, kSlowest);
}

// Answers true once for each step asked for: reading the flag clears it, so later race passes do
// not pause the replay again.
bool ReplayControls::StepEnds() {
  if (!stepping_) return false;
  stepping_ = false;
  return true;
}

// The end comes before the pause: a replay that has ended shows only how to quit, even while
// paused.
std::vector<std::string> ReplayControls::StatusItems(bool paused) const {
  // Short enough that with "muted", "paused" and the slowest speed the strip of a window 1280
  // pixels wide still holds them beside its help hint.
  if (ended_) return {"replay ended", "any key quits"};
  if (paused) return {"replay", "Space go on", "Right step"};
  return {"replay", "Space pause", "+ - speed", "Esc quits"};
}

std::vector<std::string> ReplayControls::HelpLines() {
  return {
      "KEYS OF A REPLAY",
      "",
      "The recording types every key of the game.",
      "",
      "Space or F9       pause, and go on again",
      "Right             one race pass while paused",
      "+ and -           faster and slower",
      "F10 held          fast forward",
      "Esc               quit",
      "",
      "F1                this help (F1 again closes it)",
      "F11 or Alt+Enter  full screen",
      "F12               sound off and on",
      "",
      "When the recording is used up, any key quits.",
  };
}

}  // namespace kelvane
