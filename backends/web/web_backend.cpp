#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "backends/controls/frame.h"
#include "backends/web/page_tables.h"
#include "backends/web/web_keys.h"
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
EM_JS(void, kv_present, (const uint8_t* rgba, int width, int height),
      { KelvanePage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, kv_tone, (double delay, double duration, double frequency),
      { KelvanePage.tone(delay, duration, frequency); });
EM_JS(void, kv_shown, (const char* screen, int playMode, int raceClock),
      { KelvanePage.shown(UTF8ToString(screen), playMode, raceClock); });
EM_JS(void, kv_waiting, (int waiting), { KelvanePage.waiting(waiting !== 0); });
EM_ASYNC_JS(void, kv_wait, (double ms), { await KelvanePage.wait(ms); });
// clang-format on

namespace kelvane {

namespace {

constexpr double kSoundAheadSeconds = 0.5;  // tones are handed to the page this far ahead
constexpr double kYieldSeconds = 0.016;     // the page gets a turn at least this often

}  // namespace

WebBackend::WebBackend()
    : rgba_(static_cast<std::size_t>(VirtualPC::kWidth) * VirtualPC::kHeight * 4, 255) {}

double WebBackend::Now() {
  return kv_now();
}

long WebBackend::SecondsOfDay() {
  return static_cast<long>(kv_seconds_of_day()) % 86400;
}

void WebBackend::Shown(const ShowingInfo& info) {
  kv_shown(ShowingName(info.screen).c_str(), info.playMode, info.raceClock);
}

void WebBackend::Sleep(double seconds) {
  const double until = Now() + std::max(seconds, 0.0);
  for (;;) {
    TakeKeys();
    Service();
    const double left = until - Now();
    if (left <= 0) return;
    Wait(left);
  }
}

void WebBackend::Poll() {
  TakeKeys();
  Service();
  if (Now() - yieldedAt_ >= kYieldSeconds) Wait(0);
}

void WebBackend::KeyWanted(bool blocking) {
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
  // Each key comes as "ctrl alt key": two flag digits, a blank, then the key's name.
  while (char* raw = kv_take_key()) {
    const std::string text = raw;
    std::free(raw);
    if (text.size() < 4) continue;
    const std::string key = KeyOfBrowserKey(text.substr(3), text[0] == '1', text[1] == '1');
    if (!key.empty()) pc_->Keys().Push(key);
  }
}

void WebBackend::Service() {
  const double now = Now();
  SoundQueue& sound = pc_->Sound();
  while (soundPosition_ < sound.End() &&
         sound.At(soundPosition_).start < now + kSoundAheadSeconds) {
    const SoundNote& note = sound.At(soundPosition_++);
    if (note.frequency > 0 && note.start + note.duration > now) {
      kv_tone(note.start - now, note.duration, note.frequency);
    }
  }
  // Notes handed to the page and over by now are not needed again.
  std::size_t over = sound.First();
  while (over < soundPosition_ && sound.At(over).start + sound.At(over).duration <= now) ++over;
  sound.DropBefore(over);
  if (pacer_.Changed(*pc_, now) && pacer_.Due(now)) Present();
}

void WebBackend::Present() {
  std::vector<uint8_t> rgb = pc_->RenderRGB();
  const bool cursor = FramePacer::CursorShown(*pc_, Now());
  if (cursor) DrawTextCursor(*pc_, rgb);
  for (std::size_t i = 0, j = 0; i < rgb.size(); i += 3, j += 4) {
    rgba_[j] = rgb[i];
    rgba_[j + 1] = rgb[i + 1];
    rgba_[j + 2] = rgb[i + 2];
  }
  kv_present(rgba_.data(), VirtualPC::kWidth, VirtualPC::kHeight);
  pacer_.Presented(*pc_, Now(), cursor);
}

void WebBackend::Wait(double seconds) {
  const double now = Now();
  double timeout = pacer_.WaitLimit(*pc_, now, seconds, false);
  if (soundPosition_ < pc_->Sound().End()) {
    timeout = std::min(timeout, kSoundAheadSeconds / 2);
  }
  kv_wait(std::max(timeout, 0.0) * 1000);
  yieldedAt_ = Now();
}

}  // namespace kelvane
