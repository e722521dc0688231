// The browser: shows the virtual PC's screen on the page's canvas, takes the player's keys
// (and the on-screen keys), plays the tones with WebAudio and owns real time. Every wait
// yields to the browser (ASYNCIFY), so a waiting game costs no CPU and the page stays alive;
// while the tab is hidden the game's time stands still. The page's own keys and buttons pause
// the game, show the help over it (the game waits meanwhile) and run it fast while held. While
// the page shows the skipper's guide, its text is handed over whenever it changed, at most once
// a pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/controls/frame_pacer.h"
#include "backends/controls/game_clock.h"
#include "backends/controls/play_controls.h"
#include "screen/platform/backend.h"

namespace kelvane {

class WebBackend : public Backend {
 public:
  WebBackend();

  void Attach(VirtualPC& pc) override { pc_ = &pc; }
  double Now() override;         // the game's time: the page's, less pauses, fast while held
  long SecondsOfDay() override;  // the host's local time
  void Shown(const ShowingInfo& info) override;
  void Sleep(double seconds) override;
  void Poll() override;
  void KeyWanted(bool blocking) override;
  bool WantsGuide() override { return guideWanted_; }

 private:
  // Seconds the page has been shown (hidden time left out).
  static double RealNow();
  // Moves the keys the page has taken into the key buffer, and carries out its controls (a
  // paused game takes no keys).
  void TakeKeys();
  // One of the page's controls: "pause", "help", "fast 1" (held) or "fast 0" (let go), "guide 1"
  // (the page shows the guide) or "guide 0".
  void HandleControl(const std::string& control);
  // The clock and the sound follow the controls; the page is told what is on.
  void ControlsChanged();
  // Waits while the game is paused or the help shows.
  void HoldWhileStopped();
  // Presents the screen if it changed and a frame is due; hands due tones to the page.
  void Service();
  void Present();
  // Yields to the browser for at most `seconds` (less when a frame, blink or tone is due);
  // returns early on a key, and not before the tab is shown again when it is hidden.
  void Wait(double seconds);

  VirtualPC* pc_ = nullptr;
  PlayControls controls_;
  GameClock clock_;
  int playMode_ = -1;
  std::vector<uint8_t> rgba_;
  std::size_t soundPosition_ = 0;
  FramePacer pacer_;      // on the page's clock
  double yieldedAt_ = 0;  // the page's clock
  bool guideWanted_ = false;
  long guideVersion_ = -1;  // of the guide's text last handed to the page
};

}  // namespace kelvane
