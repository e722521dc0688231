// The window: shows the virtual PC's screen, takes the player's keys, plays the tones and
// owns real time. Blocking waits sleep in the event queue, so a waiting game costs no CPU.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/key_script.h"
#include "backends/sdl/sdl_sound.h"
#include "backends/sdl/sdl_window.h"
#include "screen/platform/backend.h"

namespace kelvane {

class SdlBackend : public Backend {
 public:
  // `speed` scales the pace (2 = twice as fast). Keys of `script` are typed ahead of the
  // player's. Throws PlatformError when no display is available.
  SdlBackend(double speed, std::vector<KeySegment> script = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void Attach(VirtualPC& pc) override { pc_ = &pc; }
  double Now() override { return RealNow() * speed_; }
  long SecondsOfDay() override;  // the host's local time
  void Sleep(double seconds) override;
  void Poll() override;
  void KeyWanted(bool blocking) override;
  void RacePassBegun(int raceClock) override;
  void RacePoll(int raceClock, int poll) override;
  void RaceEnded() override { script_.RaceEnded(); }

 private:
  double RealNow() const;
  // Takes every pending event; throws ProgramExit when the window is closed.
  void DrainEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  // Presents the screen if it changed and a frame is due; feeds the sound card.
  void Service();
  void Present();
  bool CursorShownNow() const;
  // Waits for an event for at most `seconds` (and no later than the next frame or sound
  // feed that is due), handling what arrives.
  void WaitForEvent(double seconds);
  void ToggleFullscreen();

  double speed_;
  KeyScript script_;
  VirtualPC* pc_ = nullptr;
  WindowParts parts_;
  std::unique_ptr<SdlSound> sound_;
  uint64_t startCounter_ = 0;
  double presentedAt_ = -1;
  uint64_t presentedVersion_ = ~uint64_t{0};
  bool presentedCursor_ = false;
  bool forcePresent_ = true;
};

}  // namespace kelvane
