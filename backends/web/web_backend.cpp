#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "backends/controls/frame.h"
#include "backends/controls/help_lines.h"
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
EM_JS(void, kv_cut_tones, (), { KelvanePage.cutTones(); });
EM_JS(void, kv_controls, (int paused, int fast, const char* help),
      { KelvanePage.controls(paused !== 0, fast !== 0, UTF8ToString(help)); });
EM_JS(void, kv_guide, (const char* lines, const char* events, double eventCount),
      { KelvaneGuide.update(UTF8ToString(lines), UTF8ToString(events), eventCount); });
EM_JS(void, kv_key_taken, (const char* key), { KelvanePage.keyTaken(UTF8ToString(key)); });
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

// Lines joined by line ends, the last one without.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace

WebBackend::WebBackend()
    : rgba_(static_cast<std::size_t>(VirtualPC::kWidth) * VirtualPC::kHeight * 4, 255) {}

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
  kv_shown(ShowingName(info.screen).c_str(), info.playMode, info.raceClock);
  // The game tells of every race pass, so the guide goes over at most once a pass.
  if (guideWanted_ && info.guide != nullptr && info.guide->version != guideVersion_) {
    guideVersion_ = info.guide->version;
    kv_guide(Joined(info.guide->lines).c_str(), Joined(info.guide->events).c_str(),
             static_cast<double>(info.guide->eventCount));
  }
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
    if (key.empty()) continue;
    pc_->Keys().Push(key);
    kv_key_taken(key.c_str());
  }
}

void WebBackend::HandleControl(const std::string& control) {
  if (control == "pause") {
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
  if (pacer_.Changed(*pc_, real) && pacer_.Due(real)) Present();
}

void WebBackend::Present() {
  std::vector<uint8_t> rgb = pc_->RenderRGB();
  const double real = RealNow();
  const bool cursor = FramePacer::CursorShown(*pc_, real);
  if (cursor) DrawTextCursor(*pc_, rgb);
  for (std::size_t i = 0, j = 0; i < rgb.size(); i += 3, j += 4) {
    rgba_[j] = rgb[i];
    rgba_[j + 1] = rgb[i + 1];
    rgba_[j + 2] = rgb[i + 2];
  }
  kv_present(rgba_.data(), VirtualPC::kWidth, VirtualPC::kHeight);
  pacer_.Presented(*pc_, real, cursor);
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
