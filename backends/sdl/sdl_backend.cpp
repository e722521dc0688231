#include "backends/sdl/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "backends/sdl/frame.h"
#include "screen/platform/keyboard.h"
#include "screen/platform/platform_error.h"
#include "screen/platform/virtual_pc.h"

namespace kelvane {

namespace {

const char kNoDisplay[] = "no display available; run with --headless for a run without a window";

constexpr double kFrameSeconds = 0.016;   // at most about 60 frames a second
constexpr double kBlinkSeconds = 0.2667;  // the text cursor is on this long, then off as long
constexpr double kSoundFeedSeconds = 0.25;

bool HasValue(const char* variable) {
  return variable != nullptr && variable[0] != '\0';
}

bool WithoutRealDisplay(const char* driver) {
  return driver != nullptr &&
         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// 1280x960 (each pixel 2 wide and 4.8 tall) when the desktop has room, else the largest 4:3
// size that leaves a margin.
void WindowSize(int& w, int& h) {
  w = 1280;
  h = 960;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  if (usable.w >= w && usable.h >= h) return;
  const double scale = std::min(usable.w * 0.9 / w, usable.h * 0.9 / h);
  w = std::max(320, static_cast<int>(w * scale));
  h = w * 3 / 4;
}

// The key of a key-down that is no printable character, or "".
std::string SpecialKey(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_ESCAPE:
      return keys::kEscape;
    case SDLK_BACKSPACE:
      return keys::kBackspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return keys::kEnter;
    case SDLK_TAB:
      return keys::kTab;
    case SDLK_UP:
      return keys::Up();
    case SDLK_DOWN:
      return keys::Down();
    case SDLK_LEFT:
      return keys::Left();
    case SDLK_RIGHT:
      return keys::Right();
    case SDLK_HOME:
      return keys::Home();
    case SDLK_END:
      return keys::End();
    case SDLK_PAGEUP:
      return keys::PageUp();
    case SDLK_PAGEDOWN:
      return keys::PageDown();
    case SDLK_INSERT:
      return keys::Insert();
    case SDLK_DELETE:
      return keys::Delete();
    default:
      break;
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
    return keys::Function(static_cast<int>(key.sym - SDLK_F1) + 1);
  }
  // Ctrl+letter gives codes 1..26 (with AltGr, which is Ctrl+Alt, it is a typed character).
  if ((key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0 && key.sym >= SDLK_a &&
      key.sym <= SDLK_z) {
    return keys::Ctrl(static_cast<char>('A' + (key.sym - SDLK_a)));
  }
  return "";
}

}  // namespace

SdlBackend::SdlBackend(double speed, std::vector<KeySegment> script)
    : speed_(speed), script_(std::move(script)) {
  const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
#ifdef __linux__
  if (!driverChosen) {
    // Probing for a display that is not there makes the system's libraries print their own
    // complaints; ask for the one display the environment names.
    const bool x11 = HasValue(std::getenv("DISPLAY"));
    const bool wayland = HasValue(std::getenv("WAYLAND_DISPLAY"));
    if (!x11 && !wayland) throw PlatformError(kNoDisplay);
    if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    throw PlatformError(kNoDisplay);
  }
  // Without a display SDL falls back to drawing nowhere; a game nobody can see is no use.
  if (!driverChosen && WithoutRealDisplay(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    throw PlatformError(kNoDisplay);
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  int w = 0;
  int h = 0;
  WindowSize(w, h);
  window_ = SDL_CreateWindow("Kelvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                 VirtualPC::kWidth, VirtualPC::kHeight);
  }
  if (texture_ == nullptr) {
    const std::string why = SDL_GetError();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw PlatformError("cannot open the window: " + why);
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  sound_ = std::make_unique<SdlSound>();
  SDL_StartTextInput();
  startCounter_ = SDL_GetPerformanceCounter();
}

SdlBackend::~SdlBackend() {
  sound_.reset();
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

double SdlBackend::RealNow() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::Sleep(double seconds) {
  const double until = RealNow() + std::max(seconds, 0.0) / speed_;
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
  const std::string k = SpecialKey(key.keysym);
  if (!k.empty()) pc_->Keys().Push(k);
}

void SdlBackend::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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
  SDL_UpdateTexture(texture_, nullptr, rgb.data(), VirtualPC::kWidth * 3);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const ScreenBox box = FitScreenBox(w, h);
  const SDL_Rect target{box.x, box.y, box.w, box.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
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
