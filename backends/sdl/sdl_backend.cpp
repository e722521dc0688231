#include "backends/sdl/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>

#include "backends/sdl/frame.h"
#include "backends/sdl/sdl_keys.h"
#include "backends/sdl/sdl_window.h"
#include "screen/platform/keyboard.h"
#include "screen/platform/platform_error.h"
#include "screen/platform/virtual_pc.h"

namespace kelvane {

namespace {

constexpr double kFrameSeconds = 0.016;   // at most about 60 frames a second
constexpr double kBlinkSeconds = 0.2667;  // the text cursor is on this long, then off as long
constexpr double kSoundFeedSeconds = 0.25;

}  // namespace

SdlBackend::SdlBackend(double speed, std::vector<KeySegment> script)
    : speed_(speed), script_(std::move(script)) {
  parts_ = OpenWindow();
  sound_ = std::make_unique<SdlSound>();
  SDL_StartTextInput();
  startCounter_ = SDL_GetPerformanceCounter();
}

SdlBackend::~SdlBackend() {
  sound_.reset();
  CloseWindow(parts_);
}

double SdlBackend::RealNow() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

long SdlBackend::SecondsOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
}

void SdlBackend::Sleep(double seconds) {
  const double until = RealNow() + (seconds > 0 ? seconds / speed_ : 0.0);
  for (;;) {
    DrainEvents();
    Service();
    const double left = until - RealNow();
    if (left <= 0) return;
    WaitForEvent(left);
  }
}

void SdlBackend::Poll() {
  DrainEvents();
  Service();
}

void SdlBackend::KeyWanted(bool blocking) {
  if (!blocking && script_.TakeSkip()) return;
  if (const std::optional<std::string> key = script_.NextTypedKey()) {
    pc_->Keys().Push(*key);
    return;
  }
  DrainEvents();
  Service();
  while (blocking && pc_->Keys().Empty()) {
    WaitForEvent(1.0);
    DrainEvents();
    Service();
  }
}

void SdlBackend::RacePassBegun(int raceClock) {
  script_.PassBegun(raceClock, pc_->Keys());
}

void SdlBackend::RacePoll(int raceClock, int poll) {
  script_.PollReached(raceClock, poll, pc_->Keys());
}

void SdlBackend::DrainEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:  // the window closed, or Ctrl+C in the terminal
      throw ProgramExit{0};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramExit{0};
      forcePresent_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      forcePresent_ = true;
      break;
    case SDL_TEXTINPUT:
      for (const char* c = event.text.text; *c != '\0'; ++c) {
        if (*c >= 32 && *c < 127) pc_->Keys().Push(std::string(1, *c));
      }
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    default:
      break;
  }
}

void SdlBackend::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  if (sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0)) {
    if (key.repeat == 0) ToggleFullscreen();
    return;
  }
  if (sym == SDLK_F12) {
    if (key.repeat == 0) sound_->ToggleMute();
    return;
  }
  const std::string k = KeyOfKeyDown(key.keysym);
  if (!k.empty()) pc_->Keys().Push(k);
}

void SdlBackend::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(parts_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(parts_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  forcePresent_ = true;
}

bool SdlBackend::CursorShownNow() const {
  return pc_->CursorVisible() && std::fmod(RealNow(), 2 * kBlinkSeconds) < kBlinkSeconds;
}

void SdlBackend::Service() {
  const double now = RealNow();
  sound_->Feed(pc_->Sound(), speed_, now);
  const bool changed = forcePresent_ || pc_->ScreenVersion() != presentedVersion_ ||
                       CursorShownNow() != presentedCursor_;
  if (changed && now - presentedAt_ >= kFrameSeconds) Present();
}

void SdlBackend::Present() {
  std::vector<uint8_t> rgb = pc_->RenderRGB();
  presentedCursor_ = CursorShownNow();
  if (presentedCursor_) DrawTextCursor(*pc_, rgb);
  SDL_UpdateTexture(parts_.texture, nullptr, rgb.data(), VirtualPC::kWidth * 3);
  SDL_SetRenderDrawColor(parts_.renderer, 0, 0, 0, 255);
  SDL_RenderClear(parts_.renderer);
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(parts_.renderer, &w, &h);
  const ScreenBox box = FitScreenBox(w, h);
  const SDL_Rect target{box.x, box.y, box.w, box.h};
  SDL_RenderCopy(parts_.renderer, parts_.texture, nullptr, &target);
  SDL_RenderPresent(parts_.renderer);
  presentedAt_ = RealNow();
  presentedVersion_ = pc_->ScreenVersion();
  forcePresent_ = false;
}

void SdlBackend::WaitForEvent(double seconds) {
  const double now = RealNow();
  double timeout = seconds;
  const bool dirty = forcePresent_ || pc_->ScreenVersion() != presentedVersion_;
  if (dirty) timeout = std::min(timeout, presentedAt_ + kFrameSeconds - now);
  if (pc_->CursorVisible()) {
    const double phase = std::fmod(now, kBlinkSeconds);
    timeout = std::min(timeout, kBlinkSeconds - phase + 0.001);
  }
  if (sound_->Pending(pc_->Sound())) timeout = std::min(timeout, kSoundFeedSeconds);
  if (timeout <= 0) return;
  if (timeout >= 0.001) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout * 1000)) != 0) HandleEvent(event);
  } else {
    std::this_thread::sleep_for(std::chrono::duration<double>(timeout));
  }
}

}  // namespace kelvane
