// The browser: shows the virtual PC's screen on the page's canvas, takes the player's keys
// (and the on-screen keys), plays the tones with WebAudio and owns real time. Every wait
// yields to the browser (ASYNCIFY), so a waiting game costs no CPU and the page stays alive;
// while the tab is hidden the game's time stands still.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/controls/frame_pacer.h"
#include "screen/platform/backend.h"

namespace kelvane {

class WebBackend : public Backend {
 public:
  WebBackend();

  void Attach(VirtualPC& pc) override { pc_ = &pc; }
  double Now() override;         // seconds the page has been shown (hidden time left out)
  long SecondsOfDay() override;  // the host's local time
  void Shown(const ShowingInfo& info) override;
  void Sleep(double seconds) override;
  void Poll() override;
  void KeyWanted(bool blocking) override;

 private:
  // Moves the keys the page has taken into the key buffer.
  void TakeKeys();
  // Presents the screen if it changed and a frame is due; hands due tones to the page.
  void Service();
  void Present();
  // Yields to the browser for at most `seconds` (less when a frame, blink or tone is due);
  // returns early on a key, and not before the tab is shown again when it is hidden.
  void Wait(double seconds);

  VirtualPC* pc_ = nullptr;
  std::vector<uint8_t> rgba_;
  std::size_t soundPosition_ = 0;
  FramePacer pacer_;  // on the page's clock
  double yieldedAt_ = 0;
};

}  // namespace kelvane
