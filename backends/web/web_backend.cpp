#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "backends/sdl/frame.h"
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
EM_JS(void, kv_shown, (const char* screen, int playMode),
      { KelvanePage.shown(UTF8ToString(screen), playMode); });
EM_JS(void, kv_race_clock, (int clock), { KelvanePage.raceClock(clock); });
EM_JS(void, kv_waiting, (int waiting), { KelvanePage.waiting(waiting !== 0); });
EM_ASYNC_JS(void, kv_wait, (double ms), { await KelvanePage.wait(ms); });
// clang-format on

namespace kelvane {

namespace {

constexpr double kFrameSeconds = 0.016;     // at most about 60 frames a second
constexpr double kBlinkSeconds = 0.2667;    // the text cursor is on this long, then off as long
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
  kv_shown(ShowingName(info.screen).c_str(), info.playMode);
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

void WebBackend::RacePassBegun(int raceClock) {
  kv_race_clock(raceClock);
}

void WebBackend::RaceEnded() {}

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

bool WebBackend::CursorShownNow() {
  return pc_->CursorVisible() && std::fmod(Now(), 2 * kBlinkSeconds) < kBlinkSeconds;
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
  const bool changed =
      pc_->ScreenVersion() != presentedVersion_ || CursorShownNow() != presentedCursor_;
  if (changed && now - presentedAt_ >= kFrameSeconds) Present();
}

void WebBackend::Present() {
  std::vector<uint8_t> rgb = pc_->RenderRGB();
  presentedCursor_ = CursorShownNow();
  if (presentedCursor_) DrawTextCursor(*pc_, rgb);
  for (std::size_t i = 0, j = 0; i < rgb.size(); i += 3, j += 4) {
    rgba_[j] = rgb[i];
    rgba_[j + 1] = rgb[i + 1];
    rgba_[j + 2] = rgb[i + 2];
  }
  kv_present(rgba_.data(), VirtualPC::kWidth, VirtualPC::kHeight);
  presentedAt_ = Now();
  presentedVersion_ = pc_->ScreenVersion();
}

void WebBackend::Wait(double seconds) {
  const double now = Now();
  double timeout = seconds;
  if (pc_->ScreenVersion() != presentedVersion_) {
    timeout = std::min(timeout, presentedAt_ + kFrameSeconds - now);
  }
  if (pc_->CursorVisible()) {
    timeout = std::min(timeout, kBlinkSeconds - std::fmod(now, kBlinkSeconds) + 0.001);
  }
  if (soundPosition_ < pc_->Sound().End()) {
    timeout = std::min(timeout, kSoundAheadSeconds / 2);
  }
  kv_wait(std::max(timeout, 0.0) * 1000);
  yieldedAt_ = Now();
}

}  // namespace kelvane
