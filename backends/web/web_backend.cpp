#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "backends/controls/frame.h"
#include "backends/controls/help_lines.h"
#include "backends/web/web_keys.h"
#include "screen/platform/showing_names.h"
#include "screen/platform/virtual_pc.h"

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
// Rows y .. y + rows - 1 of the canvas's pixels (width wide, four bytes a pixel) put on it.
EM_JS(void, kv_put_rows, (const uint32_t* pixels, int width, int y, int rows), {
  KelvanePage.putRows(new Uint8ClampedArray(HEAPU8.buffer, pixels + y * width * 4, rows * width * 4),
                      width, y, rows);
});
EM_JS(void, kv_tone, (double delay, double duration, double frequency),
      { KelvanePage.tone(delay, duration, frequency); });
EM_JS(void, kv_shown, (const char* screen, int playMode, int raceClock),
      { KelvanePage.shown(UTF8ToString(screen), playMode, raceClock); });
EM_JS(void, kv_waiting, (int waiting), { KelvanePage.waiting(waiting !== 0); });
EM_JS(void, kv_cut_tones, (), { KelvanePage.cutTones(); });
EM_JS(void, kv_controls, (int paused, int fast, const char* help),
      { KelvanePage.controls(paused !== 0, fast !== 0, UTF8ToString(help)); });
EM_ASYNC_JS(void, kv_wait, (double ms), { await KelvanePage.wait(ms); });
// clang-format on

namespace kelvane {

namespace {

constexpr double kSoundAheadSeconds = 0.5;  // tones are handed to the page this far ahead
constexpr double kYieldSeconds = 0.016;     // the page gets a turn at least this often
constexpr double kLongestWait = 1.0;        // a wait yields at least this often

// The help's lines as one text, a line to a line.
std::string HelpText(int playMode) {
  std::string text;
  for (const std::string& line : HelpLines(playMode)) text += line + "\n";
  return text;
}

}  // namespace

WebBackend::WebBackend() = default;

double WebBackend::RealNow() {
  return kv_now();
}

double WebBackend::Now() {
  return clock_.Now(RealNow());
}

long WebBackend::SecondsOfDay() {
  return static_cast<long>(kv_seconds_of_day()) % 86400;
}

void WebBackend::Shown(const ShowingInfo& info) {
  playMode_ = info.playMode;
  kv_shown(std::string(WordsFor(info.screen).name).c_str(), info.playMode, info.raceClock);
}

void WebBackend::Sleep(double seconds) {
  const double until = Now() + std::max(seconds, 0.0);
  for (;;) {
    TakeKeys();
    Service();
    const double left = clock_.RealSecondsUntil(until, RealNow());
    if (left <= 0) return;
    Wait(left);
  }
}

void WebBackend::Poll() {
  TakeKeys();
  Service();
  if (RealNow() - yieldedAt_ >= kYieldSeconds) Wait(0);
  HoldWhileStopped();
}

void WebBackend::HoldWhileStopped() {
  while (controls_.Stopped()) {
    Wait(kLongestWait);
    TakeKeys();
    Service();
  }
}

void WebBackend::KeyWanted(bool blocking) {
  HoldWhileStopped();
  TakeKeys();
  Service();
  if (!blocking || !pc_->Keys().Empty()) return;
  kv_waiting(1);
  while (pc_->Keys().Empty()) {
    Wait(1.0);
    TakeKeys();
    Service();
  }
  kv_waiting(0);
}

void WebBackend::TakeKeys() {
  // Each key comes as "ctrl alt key": two flag digits, a blank, then the key's name; each of
  // the page's controls as "!" and its name.
  while (char* raw = kv_take_key()) {
    const std::string text = raw;
    std::free(raw);
    if (!text.empty() && text[0] == '!') {
      HandleControl(text.substr(1));
      continue;
    }
    if (text.size() < 4 || controls_.Stopped()) continue;
    const std::string key = KeyOfBrowserKey(text.substr(3), text[0] == '1', text[1] == '1');
    if (!key.empty()) pc_->Keys().Push(key);
  }
}

void WebBackend::HandleControl(const std::string& control) {
  if (control == "pause") {
    controls_.TogglePause();
  } else if (control == "help") {
    controls_.ToggleHelp();
  } else if (control == "fast 1" || control == "fast 0") {
    controls_.SetFastForward(control == "fast 1");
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
  kv_controls(controls_.PausedByPlayer(), controls_.FastForward(),
              controls_.HelpShown() ? HelpText(playMode_).c_str() : "");
}

void WebBackend::Service() {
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
    kv_put_rows(pixels_.data(), w, band.y, band.h);
  }
}

void WebBackend::Wait(double seconds) {
  const double real = RealNow();
  double timeout = pacer_.WaitLimit(*pc_, real, std::min(seconds, kLongestWait), false);
  if (!clock_.Stopped() && soundPosition_ < pc_->Sound().End()) {
    timeout = std::min(timeout, kSoundAheadSeconds / 2);
  }
  kv_wait(std::max(timeout, 0.0) * 1000);
  yieldedAt_ = RealNow();
}

}  // namespace kelvane
