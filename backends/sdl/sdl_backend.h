// The window: shows the virtual PC's screen with a status strip under it and the skipper's
// guide beside it, takes the player's keys, plays the tones and owns real time. Blocking waits
// sleep in the event queue, so a waiting game costs no CPU. Its own keys (help, guide, the
// pace, pause, fast forward, full screen, mute) are never passed to the game.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/controls/frame.h"
#include "backends/controls/frame_pacer.h"
#include "backends/controls/front_end.h"
#include "backends/controls/play_controls.h"
#include "backends/sdl/guide_panel.h"
#include "backends/sdl/picture_scaler.h"
#include "backends/sdl/sdl_sound.h"
#include "backends/sdl/sdl_window.h"
#include "backends/sdl/status_text.h"
#include "backends/sdl/window_layout.h"
#include "backends/sdl/window_settings.h"
#include "backends/sdl/window_settings_file.h"
#include "screen/showing.h"

namespace kelvane {

class SdlBackend : public FrontEnd {
 public:
  // `speed` scales the pace (2 = twice as fast); 0 is the pace kept with the window's settings
  // (a replay's is then 1). With `replay` the game plays a recording that supplies every key,
  // and the keyboard drives the replay (see replay_controls.h). The window's settings are kept
  // in the file at `settingsPath` ("" keeps none). Throws PlatformError when no display is
  // available.
  SdlBackend(double speed, bool replay = false,
             const std::string& settingsPath = WindowSettingsPath());
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  long SecondsOfDay() override;  // the host's local time
  void Shown(const ShowingInfo& info) override;
  void Poll() override;
  // The guide while its panel shows (F2; on in a replay and at the first start).
  void ShowsBeside(ShownBeside& beside) override { beside.guide = guideShown_; }
  // The host waits for its friend: the strip says how to join, Escape or closing the window
  // stops the waiting.
  void BeforeMatch(const std::string& note) override;

  // What the strip shows now.
  WindowStatus Status();
  const PlayControls& Controls() const { return controls_; }
  SDL_Window* Window() const { return parts_.window; }
  // A replay has ended: the strip says so.
  bool ReplayHasEnded() const { return replay_ && replay_->Ended(); }

 private:
  SdlBackend(WindowSettingsFile loaded, double speed, bool replay, std::string settingsPath);

  double RealNow() const override;
  // Takes every pending event; throws ProgramExit when the window is closed.
  void TakeEvents() override;
  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleReplayKey(const SDL_KeyboardEvent& key);
  // A key's repeat, while the held key must not count, is not passed to the game.
  bool RepeatRefused(bool repeat) const;
  // The player ends the program: the window closed, or a replay quit.
  [[noreturn]] void Leave();
  // The clock and the sound follow a change of the controls.
  void ControlsChanged() override;
  // The strip says "press a key" while the game waits for one.
  void KeyAsked(bool blocking) override;
  void KeyAskEnded(bool blocking) override;
  // Presents the screen if it changed and a frame is due; feeds the sound card.
  void Service() override;
  void Present();
  // Before the game: a black picture, and the strip with the match's note.
  void PresentWaiting();
  bool CursorShownNow() const { return FramePacer::CursorShown(*pc_, RealNow()); }
  bool CornerStripShown(double real) const;
  // Waits for an event for at most `seconds` (and no later than the next frame or sound
  // feed that is due), handling what arrives.
  void Wait(double seconds) override;
  void SetFullScreen(bool on);
  // F2: shows or hides the guide; a window (not full screen) grows or shrinks by its panel.
  void ToggleGuide();
  void RememberWindowPlace();
  void SaveSettings();

  std::string settingsPath_;
  WindowSettingsFile loaded_;
  WindowSettings settings_;
  WindowParts parts_;
  std::unique_ptr<SdlSound> sound_;
  uint64_t startCounter_ = 0;
  ShowingInfo showing_;
  bool fullScreen_ = false;
  bool guideShown_ = true;
  GuidePanel guidePanel_;
  bool keyBlocking_ = false;  // the game waits in KeyWanted(true)
  bool textRepeats_ = false;  // the last key-down repeats a key held down: so does its text
  double keyAskedAt_ = -1e9;  // game time the game last asked for a key outside a race
  std::vector<std::string> statusItems_;
  double statusChangedAt_ = -1e9;  // real time
  PictureScaler scaler_;
  SDL_Surface* shadow_ = nullptr;  // when the window's pixels are not 32 bits
  FramePacer pacer_;               // on the real clock
  std::vector<std::string> presentedItems_;
  bool presentedCorner_ = false;
  bool presentedHelp_ = false;
  ScreenBox presentedBox_;
  StripPlace presentedPlace_ = StripPlace::kBelow;
  bool forcePresent_ = true;
};

}  // namespace kelvane
