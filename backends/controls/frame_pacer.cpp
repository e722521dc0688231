/*
 * Compares the screen's version and the cursor's blink phase with those stored by Presented, to
 * tell whether a new frame is needed and how long a wait may last.
 */
#include "backends/controls/frame_pacer.h"

#include <algorithm>
#include <cmath>

#include "platform/virtual_pc.h"

namespace kelvane {

bool FramePacer::CursorShown(const VirtualPC& pc, double now) {
  return pc.CursorVisible() && std::fmod(now, 2 * kBlinkSeconds) < kBlinkSeconds;
}

bool FramePacer::Changed(const VirtualPC& pc, double now) const {
  return pc.ScreenVersion() != version_ || CursorShown(pc, now) != cursor_;
}

void FramePacer::Presented(const VirtualPC& pc, double now, bool cursorShown) {
  presentedAt_ = now;
  version_ = pc.ScreenVersion();
  cursor_ = cursorShown;
}

double FramePacer::WaitLimit(const VirtualPC& pc, double now, double seconds, bool dirty) const {
  double limit = seconds;
  if (dirty || pc.ScreenVersion() != version_) {
    // Negative when the frame is already overdue.
    limit = std::min(limit, presentedAt_ + kFrameSeconds - now);
  }
  if (pc.CursorVisible()) {
    // The extra millisecond carries the wake past the blink's edge, so that CursorShown has
    // flipped by then.
    limit = std::min(limit, kBlinkSeconds - std::fmod(now, kBlinkSeconds) + 0.001);
  }
  return limit;
}

}  // namespace kelvane
