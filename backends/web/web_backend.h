// The browser: shows the virtual PC's screen on the page's canvas (drawn at the size shown, in
// device pixels, scaled as the window scales it, and only the rows that changed), takes the
// player's keys (and the on-screen keys), plays the tones with WebAudio and owns real time. Every
// wait yields to the browser (ASYNCIFY), so a waiting game costs no CPU and the page stays alive;
// while the tab is hidden the game's time stands still. The page's own keys and buttons pause
// the game (the keys typed meanwhile wait for it), show the help over it (the game waits
// meanwhile), step its pace (kept in the browser for the next visit) and run it fast while
// held. The
// page also takes the recording of the game so far (Save replay, Copy link), and asks for
// another game: a recording to replay (Open replay) or a new one. While a recording plays,
// the keys drive the replay as in the window (see replay_controls.h). While the page shows the
// skipper's guide, its text is handed over whenever it changed, at most once a pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/controls/area_scaler.h"
#include "backends/controls/frame_pacer.h"
#include "backends/controls/front_end.h"
#include "backends/controls/row_changes.h"
#include "backends/web/web_replay.h"
#include "screen/showing.h"

namespace kelvane {

// The page asks for another game: the recording to replay, or none for a new game. Thrown
// from the backend through the game to the page's loop of games.
struct PageRestart {
  std::optional<PageReplay> replay;
};

class WebBackend : public FrontEnd {
 public:
  // With `replay` the game plays a recording that supplies every key. A player's game goes at
  // the pace the page kept, a replay at the normal pace.
  explicit WebBackend(bool replay = false);

  // The recording of the game so far, for Save replay and Copy link.
  std::function<std::string()> recording;
  // The game has ended: its last screen stays and the page's buttons still work until it asks
  // for another game.
  [[noreturn]] void AwaitNextGame();

  // The virtual PC is gone (the game stopped on an error).
  void Detach() { pc_ = nullptr; }
  long SecondsOfDay() override;  // the host's local time
  void Shown(const ShowingInfo& info) override;
  void Poll() override;
  // The guide while the page shows it.
  void ShowsBeside(ShownBeside& beside) override { beside.guide = guideWanted_; }

 private:
  // Seconds the page has been shown (hidden time left out): the game's time is the page's,
  // less pauses, fast while held.
  double RealNow() const override;
  // Moves the keys the page has taken into the key buffer (kept while the game is paused), and
  // carries out its controls.
  void TakeEvents() override;
  // The page lists the latest keys the game took.
  void KeyBuffered(const std::string& key) override;
  // One of the page's controls: "pause", "help", "slower" and "faster" (the pace), "fast 1"
  // (held) or "fast 0" (let go), "guide 1" (the page shows the guide) or "guide 0".
  void HandleControl(const std::string& control);
  // The clock and the sound follow the controls; the page is told what is on.
  void ControlsChanged() override;
  // The page says the game waits for a key while it does.
  void KeyAsked(bool blocking) override;
  void KeyAskEnded(bool blocking) override;
  // A key of the player while a recording plays.
  void HandleReplayKey(const std::string& browserKey);
  // The file the page has opened: refused on the page, or a PageRestart that plays it.
  void OpenReplay();
  // Hands due tones to the page.
  void Service() override;
  // Presents the screen if it changed and a frame is due (all of it when the canvas was
  // resized). Called only before a wait: what the game draws between two waits is one present.
  void Show();
  void Present();
  // Scales the rows of `rgb` listed (every row when `all`) into the canvas's pixels and puts
  // the rows of the canvas they reach.
  void Put(const std::vector<uint8_t>& rgb, const std::vector<int>& rows, bool all);
  // Yields to the browser for at most `seconds` (less when a frame, blink or tone is due);
  // returns early on a key, and not before the tab is shown again when it is hidden.
  void Wait(double seconds) override;

  bool finished_ = false;  // the game has ended
  ShowingInfo showing_;
  int playMode_ = -1;
  RowChanges changes_;
  AreaScaler scaler_;
  std::vector<uint32_t> pixels_;  // the canvas's pixels, red first, opaque
  int canvasW_ = 0;
  int canvasH_ = 0;
  std::size_t soundPosition_ = 0;
  FramePacer pacer_;      // on the page's clock
  double yieldedAt_ = 0;  // the page's clock
  bool guideWanted_ = false;
  long guideVersion_ = -1;  // of the guide's text last handed to the page
  std::size_t keysWaitingShown_ = 0;
};

}  // namespace kelvane
