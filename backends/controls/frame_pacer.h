// When a window or a page presents the screen: at most about 60 frames a second, only when the
// picture or the text cursor's blink has changed; and how long a wait may last before the next
// frame or blink is due.
#pragma once

#include <cstdint>

namespace kelvane {

class VirtualPC;

class FramePacer {
 public:
  static constexpr double kFrameSeconds = 0.016;   // at most about 60 frames a second
  static constexpr double kBlinkSeconds = 0.2667;  // the text cursor is on this long, then off

  // Whether the text cursor shows at `now` (seconds): it blinks while the game shows it.
  static bool CursorShown(const VirtualPC& pc, double now);

  // The screen or the cursor's blink differs from the frame presented last.
  bool Changed(const VirtualPC& pc, double now) const;
  // A frame may be presented at `now`.
  bool Due(double now) const { return now - presentedAt_ >= kFrameSeconds; }
  // A frame of the screen as it is now was presented at `now`, with the cursor shown or not.
  void Presented(const VirtualPC& pc, double now, bool cursorShown);
  // Nothing could be presented at `now` (no surface yet): try again a frame later.
  void Deferred(double now) { presentedAt_ = now; }

  // The longest a wait from `now` may last, at most `seconds`: no later than the next frame
  // while one waits to be presented (the screen changed, or `dirty`), nor than the next blink.
  double WaitLimit(const VirtualPC& pc, double now, double seconds, bool dirty) const;

  uint64_t PresentedVersion() const { return version_; }
  bool PresentedCursor() const { return cursor_; }

 private:
  double presentedAt_ = -1;
  uint64_t version_ = ~uint64_t{0};
  bool cursor_ = false;
};

}  // namespace kelvane
