#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "backends/controls/frame.h"
#include "backends/controls/help_lines.h"
#include "backends/web/web_keys.h"
#include "platform/virtual_pc.h"
#include "screen/showing_names.h"
#include "session/game_version.h"

// The page's side of the backend lives in page.js as `KelvanePage`.
// clang-format off
EM_JS(double, kv_now, (), { return KelvanePage.now(); });
EM_JS(double, kv_seconds_of_day, (), { return KelvanePage.secondsOfDay(); });
EM_JS(char*, kv_take_key, (), {
  const text = KelvanePage.takeKey();
  if (text === null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});
// The canvas's size in device pixels, as width * 65536 + height.
EM_JS(int, kv_canvas_size, (), { return KelvanePage.canvasSize(); });
// Rows y .. y + rows - 1 of the canvas's pixels (width by height, four bytes a pixel), to be put
// on it at the next frame.
EM_JS(void, kv_put_rows, (const uint32_t* pixels, int width, int height, int y, int rows), {
  KelvanePage.putRows(new Uint8ClampedArray(HEAPU8.buffer, pixels + y * width * 4, rows * width * 4),
                      width, height, y, rows);
});
EM_JS(void, kv_tone, (double delay, double duration, double frequency),
      { KelvanePage.tone(delay, duration, frequency); });
EM_JS(void, kv_shown, (const char* screen, int playMode, int raceClock),
      { KelvanePage.shown(UTF8ToString(screen), playMode, raceClock); });
EM_JS(void, kv_waiting, (int waiting), { KelvanePage.waiting(waiting !== 0); });
EM_JS(void, kv_cut_tones, (), { KelvanePage.cutTones(); });
EM_JS(void, kv_controls, (int paused, int fast, const char* help, double speed, int keep), {
  KelvanePage.controls(paused !== 0, fast !== 0, UTF8ToString(help), speed, keep !== 0);
});
EM_JS(void, kv_keys_waiting, (int keys), { KelvanePage.keysWaiting(keys); });
// The pace kept from the last visit, or 0 for none.
EM_JS(double, kv_kept_speed, (), { return KelvanePage.keptSpeed(); });
EM_JS(void, kv_guide, (const char* lines, const char* events, double eventCount),
      { KelvaneGuide.update(UTF8ToString(lines), UTF8ToString(events), eventCount); });
EM_JS(void, kv_key_taken, (const char* key), { KelvanePage.keyTaken(UTF8ToString(key)); });
EM_ASYNC_JS(void, kv_wait, (double ms), { await KelvanePage.wait(ms); });
// The replays' side of the page lives in page_replays.js as `KelvaneReplays`.
EM_JS(void, kv_replay_state, (int active, int paused, double speed, int ended),
      { KelvaneReplays.replayState(active !== 0, paused !== 0, speed, ended !== 0); });
EM_JS(void, kv_recording_taken, (const char* use, const char* text),
      { KelvaneReplays.recordingTaken(UTF8ToString(use), UTF8ToString(text)); });
EM_JS(int, kv_opened_size, (), { return KelvaneReplays.openedSize(); });
EM_JS(void, kv_opened_bytes, (uint8_t* into), { HEAPU8.set(KelvaneReplays.takeOpened(), into); });
EM_JS(void, kv_replay_refused, (const char* why), { KelvaneReplays.refused(UTF8ToString(why)); });
EM_ASYNC_JS(int, kv_confirm_replay, (const char* note),
            { return (await KelvaneReplays.confirm(UTF8ToString(note))) ? 1 : 0; });
// clang-format on

namespace kelvane {

namespace {

constexpr double kSoundAheadSeconds = 0.5;  // tones are handed to the page this far ahead
constexpr double kYieldSeconds = 0.016;     // the page gets a turn at least this often
constexpr double kSlowest = 0.01;           // the paces a kept one may be, as --speed allows
constexpr double kFastest = 1000;

// Lines joined by line ends, the last one without.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// The help's lines as one text, a line to a line.
std::string HelpText(const std::vector<std::string>& lines) {
  return lines.empty() ? "" : Joined(lines) + "\n";
}

// The pace of a new game: the one kept from the last visit (a replay's: the normal pace).
double PaceOfGame(bool replay) {
  const double kept = replay ? 1.0 : kv_kept_speed();
  return kept >= kSlowest && kept <= kFastest ? kept : 1.0;
}

}  // namespace

WebBackend::WebBackend(bool replay) : FrontEnd(PaceOfGame(replay), replay) {
  // A new game: nothing of the last one's controls is on.
  kv_controls(0, 0, "", controls_.Speed(), 0);
  kv_keys_waiting(0);
  kv_replay_state(replay ? 1 : 0, 0, controls_.Rate(), 0);
}

double WebBackend::RealNow() const {
  return kv_now();
}

long WebBackend::SecondsOfDay() {
  return static_cast<long>(kv_seconds_of_day()) % 86400;
}

void WebBackend::Shown(const ShowingInfo& info) {
  showing_ = info;
  playMode_ = info.playMode;
  kv_shown(std::string(WordsFor(info.screen).name).c_str(), info.playMode, info.raceClock);
  // The game tells of every race pass, so the guide goes over at most once a pass.
  if (guideWanted_ && info.guide != nullptr && info.guide->version != guideVersion_) {
    guideVersion_ = info.guide->version;
    kv_guide(Joined(info.guide->lines).c_str(), Joined(info.guide->events).c_str(),
             static_cast<double>(info.guide->eventCount));
  }
  if (info.passBegun) RacePassBegun();
}

void WebBackend::Poll() {
  TakeEvents();
  Service();
  if (RealNow() - yieldedAt_ >= kYieldSeconds) Wait(0);
  HoldThenHandOverKeys();
}

void WebBackend::KeyBuffered(const std::string& key) {
  kv_key_taken(key.c_str());
}

void WebBackend::KeyAsked(bool blocking) {
  if (blocking) kv_waiting(1);
}

void WebBackend::KeyAskEnded(bool blocking) {
  if (blocking) kv_waiting(0);
}

void WebBackend::AwaitNextGame() {
  if (pc_ != nullptr) Present();
  finished_ = true;
  for (;;) {
    kv_wait(kLongestWait * 1000);
    TakeEvents();
  }
}

void WebBackend::TakeEvents() {
  // Each key comes as "ctrl alt key": two flag digits, a blank, then the key's name; each of
  // the page's controls as "!" and its name.
  while (char* raw = kv_take_key()) {
    const std::string text = raw;
    std::free(raw);
    if (!text.empty() && text[0] == '!') {
      HandleControl(text.substr(1));
      continue;
    }
    if (text.size() < 4 || finished_) continue;
    if (replay_) {
      HandleReplayKey(text.substr(3));
      continue;
    }
    const std::string key = KeyOfBrowserKey(text.substr(3), text[0] == '1', text[1] == '1');
    if (!key.empty()) KeyTyped(key);
  }
}

void WebBackend::HandleReplayKey(const std::string& browserKey) {
  // Any key quits a replay that has ended.
  if (replay_->Ended()) throw ProgramExit{0, ExitReason::kWindowClosed};
  const ReplayAction action = ReplayActionOfBrowserKey(browserKey);
  if (action == ReplayAction::kQuit) throw ProgramExit{0, ExitReason::kWindowClosed};
  if (!ApplyReplayAction(action, showing_.screen == Showing::kRace, *replay_, controls_)) return;
  ControlsChanged();
}

void WebBackend::OpenReplay() {
  const int size = kv_opened_size();
  if (size < 0) return;  // nothing opened
  std::string bytes(static_cast<std::size_t>(size), '\0');
  kv_opened_bytes(reinterpret_cast<uint8_t*>(bytes.data()));
  CheckedReplay checked = CheckPageReplay(bytes);
  if (!checked.replay) {
    kv_replay_refused(checked.problem.c_str());
    return;
  }
  const std::string note = OtherVersionNote(checked.replay->version, GameVersion());
  if (!note.empty() && kv_confirm_replay(note.c_str()) == 0) return;
  kv_cut_tones();
  throw PageRestart{std::move(checked.replay)};
}

void WebBackend::HandleControl(const std::string& control) {
  if (control == "save" || control == "link") {
    if (recording) kv_recording_taken(control.c_str(), recording().c_str());
    return;
  }
  if (control == "open") {
    OpenReplay();
    return;
  }
  if (control == "new") {
    kv_cut_tones();
    throw PageRestart{};
  }
  if (control.rfind("replay ", 0) == 0) {
    // The replay bar's buttons: the keys they stand for.
    if (replay_) HandleReplayKey(control.substr(7));
    return;
  }
  if (finished_) return;
  if (control == "slower" || control == "faster") {
    // A replay's pace halves and doubles, as its - and + do.
    if (replay_) {
      HandleReplayKey(control == "faster" ? "+" : "-");
    } else {
      StepPace(control == "faster");
    }
    return;
  }
  if (control == "pause") {
    if (replay_) replay_->StepEnds();
    controls_.TogglePause();
  } else if (control == "help") {
    controls_.ToggleHelp();
  } else if (control == "fast 1" || control == "fast 0") {
    controls_.SetFastForward(control == "fast 1");
  } else if (control == "guide 1" || control == "guide 0") {
    // Shown again: the text as it stands goes over at the next pass, even if unchanged.
    guideWanted_ = control == "guide 1";
    guideVersion_ = -1;
    return;
  } else {
    return;
  }
  ControlsChanged();
}

void WebBackend::ControlsChanged() {
  const double real = RealNow();
  if (controls_.Stopped() != clock_.Stopped()) clock_.SetStopped(controls_.Stopped(), real);
  if (controls_.Rate() != clock_.Rate()) {
    clock_.SetRate(controls_.Rate(), real);
    // The tones handed over were timed for the old pace: back to the first not yet over (one
    // under way goes on from the present moment).
    kv_cut_tones();
    const SoundQueue& sound = pc_->Sound();
    const double now = clock_.Now(real);
    while (soundPosition_ > sound.First() &&
           sound.At(soundPosition_ - 1).start + sound.At(soundPosition_ - 1).duration > now) {
      --soundPosition_;
    }
  }
  const std::string help = !controls_.HelpShown() ? ""
                           : replay_              ? HelpText(ReplayHelpLines(true))
                                                  : HelpText(HelpLines(playMode_, true));
  kv_controls(controls_.PausedByPlayer(), controls_.FastForward(), help.c_str(), controls_.Speed(),
              !replay_ && PaceStepped() ? 1 : 0);
  if (replay_) {
    kv_replay_state(1, controls_.PausedByPlayer() ? 1 : 0, replay_->Speed(),
                    replay_->Ended() ? 1 : 0);
  }
}

void WebBackend::Service() {
  if (KeysWaiting() != keysWaitingShown_) {
    keysWaitingShown_ = KeysWaiting();
    kv_keys_waiting(static_cast<int>(keysWaitingShown_));
  }
  const double now = Now();
  SoundQueue& sound = pc_->Sound();
  // Tones are handed over as they will sound at the present pace (none while stopped: those
  // handed over already wait with the page's sound).
  const double rate = clock_.Rate();
  while (!clock_.Stopped() && soundPosition_ < sound.End() &&
         sound.At(soundPosition_).start < now + kSoundAheadSeconds * rate) {
    const SoundNote& note = sound.At(soundPosition_++);
    const double begin = std::max(note.start, now);
    const double end = note.start + note.duration;
    if (note.frequency > 0 && end > now) {
      kv_tone((begin - now) / rate, (end - begin) / rate, note.frequency);
    }
  }
  // Notes handed to the page and over by now are not needed again.
  std::size_t over = sound.First();
  while (over < soundPosition_ && sound.At(over).start + sound.At(over).duration <= now) ++over;
  sound.DropBefore(over);
}

void WebBackend::Show() {
  const double real = RealNow();
  const int size = kv_canvas_size();
  if (size != canvasW_ * 65536 + canvasH_) {
    // The canvas was resized (and so cleared): all of it again at once.
    std::vector<uint8_t> rgb = pc_->RenderRGB();
    if (pacer_.PresentedCursor()) DrawTextCursor(*pc_, rgb);
    changes_.Take(rgb);
    Put(rgb, {}, true);
  }
  if (pacer_.Changed(*pc_, real) && pacer_.Due(real)) Present();
}

void WebBackend::Present() {
  std::vector<uint8_t> rgb = pc_->RenderRGB();
  const double real = RealNow();
  const bool cursor = FramePacer::CursorShown(*pc_, real);
  if (cursor) DrawTextCursor(*pc_, rgb);
  // The game often draws a pass's pixels over as they were: only rows that differ are put.
  const std::vector<int> rows = changes_.Take(rgb);
  if (!rows.empty()) Put(rgb, rows, false);
  pacer_.Presented(*pc_, real, cursor);
}

void WebBackend::Put(const std::vector<uint8_t>& rgb, const std::vector<int>& rows, bool all) {
  const int size = kv_canvas_size();
  const int w = size / 65536;
  const int h = size % 65536;
  if (w != canvasW_ || h != canvasH_) {
    canvasW_ = w;
    canvasH_ = h;
    pixels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFF000000u);
    all = true;
  }
  if (w <= 0 || h <= 0) return;
  // Red, green, blue and alpha bytes in that order: a little-endian pixel with alpha on top.
  const ScaleTarget target{pixels_.data(), w, h, static_cast<std::ptrdiff_t>(w) * 4, 0, 8, 16,
                           0xFF000000u};
  for (const ScreenBox& band : scaler_.Draw(rgb, rows, target, ScreenBox{0, 0, w, h}, all)) {
    kv_put_rows(pixels_.data(), w, h, band.y, band.h);
  }
}

void WebBackend::Wait(double seconds) {
  // Everything the game drew since the last wait is one present.
  Show();
  const double real = RealNow();
  double timeout = pacer_.WaitLimit(*pc_, real, std::min(seconds, kLongestWait), false);
  if (!clock_.Stopped() && soundPosition_ < pc_->Sound().End()) {
    timeout = std::min(timeout, kSoundAheadSeconds / 2);
  }
  kv_wait(std::max(timeout, 0.0) * 1000);
  yieldedAt_ = RealNow();
}

}  // namespace kelvane
