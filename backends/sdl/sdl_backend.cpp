/*
 * Shows the game in an SDL window, feeds its sound and turns window events into keys and control
 * changes. Poll takes the waiting events, lets Service feed the sound and present if something
 * changed, then hands over the keys. The presented fields hold what the window shows now; Service
 * compares against them to see whether a present is needed, and Present to redraw as little as it
 * can. A change to controls_ must be followed by ControlsChanged, which brings the clock and the
 * sound into line. Closing the window or losing the display ends the run by an exception.
 */
#include "backends/sdl/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>
#include <utility>

#include "backends/sdl/canvas.h"
#include "backends/sdl/help_overlay.h"
#include "backends/sdl/lost_display.h"
#include "backends/sdl/sdl_keys.h"
#include "backends/sdl/status_strip.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "platform/stop_signal.h"
#include "platform/virtual_pc.h"

namespace kelvane {

namespace {

// The longest single wait while the sound has notes pending, so that Wait returns in time for more
// to be fed.
constexpr double kSoundFeedSeconds = 0.25;
constexpr double kCornerSeconds = 3.0;  // a strip over the picture shows this long
// A game that asked for a key within this much game time is still waiting for one (the
// game's own key waits poll between short pauses).
constexpr double kKeyAskSeconds = 1.0;

bool SameBox(const ScreenBox& a, const ScreenBox& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The pace of a run: the one asked for; else a player's game goes at the pace kept from the
// last, a replay at the normal pace.
double PaceOfRun(double speed, bool replay, const WindowSettings& kept) {
  if (speed > 0) return speed;
  return replay ? 1.0 : kept.speed;
}

}  // namespace

SdlBackend::SdlBackend(double speed, bool replay, const std::string& settingsPath)
    : SdlBackend(LoadWindowSettings(settingsPath), speed, replay, settingsPath) {}

// The base is initialised before the members, so it reads the kept pace from `loaded` before
// loaded_ takes the contents away. This is also why the settings are loaded by the delegating
// constructor.
SdlBackend::SdlBackend(WindowSettingsFile loaded, double speed, bool replay,
                       std::string settingsPath)
    : FrontEnd(PaceOfRun(speed, replay, loaded.settings), replay),
      settingsPath_(std::move(settingsPath)),
      loaded_(std::move(loaded)) {
  settings_ = loaded_.settings;
  // A replay shows the guide to follow both yachts, whatever the player's own games do.
  guideShown_ = replay || settings_.guide;
  // Only this copy carries the guide forced on by a replay; settings_ keeps the player's own
  // choice, which is what gets saved.
  WindowSettings opening = settings_;
  opening.guide = guideShown_;
  parts_ = OpenWindow(opening);
  sound_ = std::make_unique<SdlSound>();
  sound_->SetMuted(settings_.muted);
  SDL_StartTextInput();
  startCounter_ = SDL_GetPerformanceCounter();
  RememberWindowPlace();
  if (settings_.fullScreen) SetFullScreen(true);
}

SdlBackend::~SdlBackend() {
  // Saving comes first, while sound_ and the window can still be asked for the mute state and the
  // place. After a lost display it is skipped, since nothing more may be asked of the display.
  if (!DisplayLost()) SaveSettings();
  sound_.reset();
  if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
  CloseWindow(parts_);
}

void SdlBackend::SaveSettings() {
  // In full screen the place kept is the one SetFullScreen noted on the way in; asking now would
  // store the display's size instead.
  if (!fullScreen_) RememberWindowPlace();
  settings_.muted = sound_->Muted();
  settings_.fullScreen = fullScreen_;
  // A pace the player chose is kept; one given for this run only is not.
  if (!replay_ && PaceStepped()) settings_.speed = controls_.Speed();
  if (!settingsPath_.empty()) SaveWindowSettings(settingsPath_, loaded_, settings_);
}

// Real seconds since the constructor, with no pace or pause applied; clock_ turns them into game
// time.
double SdlBackend::RealNow() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// Local wall-clock time, whatever the pace or a pause: 13:31:35 gives 46800 + 1860 + 35 = 48695.
long SdlBackend::SecondsOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
}

void SdlBackend::Shown(const ShowingInfo& info) {
  if (info == showing_) return;
  const bool helpChanged = info.screen != showing_.screen || info.playMode != showing_.playMode;
  showing_ = info;
  // The help's lines depend on the play mode, which Service does not compare, so an open help has
  // its present forced here.
  if (helpChanged && controls_.HelpShown()) forcePresent_ = true;
  if (info.passBegun) RacePassBegun();
}

WindowStatus SdlBackend::Status() {
  WindowStatus status;
  status.muted = sound_->Muted();
  status.paused = controls_.Stopped();
  status.speed = controls_.Rate();
  status.keysWaiting = KeysWaiting();
  status.pausedByFriend = PausedByFriend();
  status.matchNote = MatchNoteText();
  status.keyWanted = keyBlocking_ || Now() - keyAskedAt_ <= kKeyAskSeconds;
  return status;
}

// Serves the window by its own small event loop instead of HandleEvent: closing and Escape leave,
// other keys are dropped, and a window event causes a redraw. An empty note takes no events and
// draws nothing.
void SdlBackend::BeforeMatch(const std::string& note) {
  // Compared before the base is handed the new note, while MatchNoteText still gives the old one.
  bool changed = note != MatchNoteText();
  FrontEnd::BeforeMatch(note);
  if (note.empty()) return;
  EndIfStopSignalled();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    const bool closed =
        event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) ||
        (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
    if (closed) Leave();
    if (event.type == SDL_WINDOWEVENT) changed = true;
  }
  EndIfDisplayLost();
  if (changed) PresentWaiting();
}

// Draws a black window with just the match note. It reads nothing of pc_, so no game need be
// attached, and leaves the presented fields alone.
void SdlBackend::PresentWaiting() {
  SDL_Surface* surface = SDL_GetWindowSurface(parts_.window);
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return;
  if (surface->format->BytesPerPixel != 4) return;  // drawn once the game shows
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  Canvas canvas(surface->pixels, surface->w, surface->h, surface->pitch, surface->format->Rshift,
                surface->format->Gshift, surface->format->Bshift);
  canvas.Fill(ScreenBox{0, 0, surface->w, surface->h}, canvas.Pack(0, 0, 0));
  const WindowLayout layout = LayOutWindow(surface->w, surface->h, fullScreen_, false);
  DrawStatusStrip(canvas, layout, {MatchNoteText()});
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(parts_.window);
}

void SdlBackend::Poll() {
  keyBlocking_ = false;
  // So far back that the kKeyAskSeconds test in Status fails until KeyAsked runs again.
  keyAskedAt_ = -1e9;
  // Events come first so that Service already sees what they changed.
  TakeEvents();
  Service();
  HoldThenHandOverKeys();
}

void SdlBackend::KeyAsked(bool blocking) {
  keyBlocking_ = blocking;
  keyAskedAt_ = Now();
}

void SdlBackend::KeyAskEnded(bool blocking) {
  (void)blocking;
  keyBlocking_ = false;
}

void SdlBackend::HandleReplayKey(const SDL_KeyboardEvent& key) {
  if (key.repeat != 0) return;
  const ReplayAction action = ReplayActionOfKey(key.keysym);
  if (action == ReplayAction::kQuit) Leave();
  if (!ApplyReplayAction(action, showing_.screen == Showing::kRace, *replay_, controls_)) return;
  ControlsChanged();
}

// Does not return: the switch cases that call it have no break and rely on the throw.
void SdlBackend::Leave() {
  throw ProgramExit{0, ExitReason::kWindowClosed};
}

bool SdlBackend::RepeatRefused(bool repeat) const {
  // A key held down since the race (in two-player mode N steers boat 2) never answers the
  // race-again question; nor is a key held down kept over and over while the game stands.
  return repeat && (showing_.screen == Showing::kRaceAgainQuestion || controls_.Stopped());
}

void SdlBackend::TakeEvents() {
  EndIfStopSignalled();
  EndIfDisplayLost();  // the window destroyed under the game as it drew or waited
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  // An X error raised during the loop was only noted by its handler; here it becomes an exception.
  EndIfDisplayLost();
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:  // the window closed, or Ctrl+C in the terminal
      Leave();
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    // The key-down before it leaves textRepeats_ set for a repeat. The flag is cleared as it is
    // read, so text that comes without a key-down is not taken for one.
    case SDL_TEXTINPUT: {
      if (replay_) break;  // a replay takes no keys
      // The text of a key held down comes after the key-down that says it repeats.
      if (RepeatRefused(std::exchange(textRepeats_, false))) break;
      for (const char* c = event.text.text; *c != '\0'; ++c) {
        // Printable ASCII only. The text is UTF-8, and the bytes of a longer character fall
        // outside this range whether char is signed or not.
        if (*c >= 32 && *c < 127) KeyTyped(std::string(1, *c));
      }
      break;
    }
    case SDL_KEYDOWN:
      textRepeats_ = event.key.repeat != 0;
      HandleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      if (event.key.keysym.sym == SDLK_F10) {
        controls_.SetFastForward(false);
        ControlsChanged();
      }
      break;
    default:
      break;
  }
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Leave();
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The key-up of a held F10 goes to another window.
      if (controls_.FastForward()) {
        controls_.SetFastForward(false);
        ControlsChanged();
      }
      break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // In full screen these are the display's measures and must not replace the ones to go back
      // to.
      if (!fullScreen_) RememberWindowPlace();
      break;
    default:
      break;
  }
  // Whatever window event got this far, an exposed window included, the next present redraws
  // everything, as the old pixels may be gone.
  forcePresent_ = true;
}

// The order decides who gets a key: an ended replay leaves on any fresh press, then come the
// window's keys, which work in a replay and a game alike, then the replay's own, then the pace
// keys, and last the game's. Repeats of the window's keys are swallowed, so holding one toggles
// only once.
void SdlBackend::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  const bool first = key.repeat == 0;
  if (replay_ && replay_->Ended() && first) Leave();  // any key ends it
  // Taken before the game's keys, so that Alt+Enter does not also type an Enter.
  if (sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0)) {
    if (first) SetFullScreen(!fullScreen_);
    return;
  }
  if (sym == SDLK_F12) {
    if (first) sound_->ToggleMute();
    return;
  }
  if (sym == SDLK_F2) {
    if (first) ToggleGuide();
    return;
  }
  if (sym == SDLK_F1) {
    if (first) {
      controls_.ToggleHelp();
      ControlsChanged();
    }
    return;
  }
  if (sym == SDLK_F9 || sym == SDLK_PAUSE) {
    if (first) {
      controls_.TogglePause();
      ControlsChanged();
    }
    return;
  }
  if (sym == SDLK_F10) {
    if (first && !controls_.FastForward()) {
      controls_.SetFastForward(true);
      ControlsChanged();
    }
    return;
  }
  if (replay_) {
    HandleReplayKey(key);
    return;
  }
  if (sym == SDLK_F7 || sym == SDLK_F8) {
    if (first) StepPace(sym == SDLK_F8);
    return;
  }
  if (RepeatRefused(!first)) return;
  const std::string k = KeyOfKeyDown(key.keysym);
  if (!k.empty()) KeyTyped(k);
}

// Clock and sound are touched only where controls_ differs from clock_, so a change such as the
// help merely forces a present. One reading of real time serves both the stop and the rate.
void SdlBackend::ControlsChanged() {
  const double real = RealNow();
  const bool stop = controls_.Stopped();
  if (stop != clock_.Stopped()) {
    clock_.SetStopped(stop, real);
    sound_->SetPaused(stop);
  }
  if (controls_.Rate() != clock_.Rate()) {
    clock_.SetRate(controls_.Rate(), real);
    // The clock has its new rate by now, so the sound restarts with the time and rate that hold
    // from here on. Without a game attached there is nothing to restart.
    if (pc_ != nullptr) sound_->Restart(pc_->Sound(), clock_.Now(real), clock_.Rate());
  }
  forcePresent_ = true;
}

// Call it only while the window is not full screen: these values are what SetFullScreen(false)
// restores and what the settings keep.
void SdlBackend::RememberWindowPlace() {
  SDL_GetWindowSize(parts_.window, &settings_.width, &settings_.height);
  SDL_GetWindowPosition(parts_.window, &settings_.x, &settings_.y);
  settings_.placed = true;
}

void SdlBackend::SetFullScreen(bool on) {
  if (on == fullScreen_) return;
  if (on) {
    RememberWindowPlace();
    // Without a window manager nobody makes the window as large as the screen, while SDL
    // takes it to be so: cover the display first, then ask for full screen.
    SDL_Rect display{};
    // The display index is negative on an error; display 0 is used then.
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(parts_.window), 0), &display) ==
        0) {
      SDL_SetWindowPosition(parts_.window, display.x, display.y);
      SDL_SetWindowSize(parts_.window, display.w, display.h);
    }
    SDL_SetWindowFullscreen(parts_.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(parts_.window, 0);
    // The window was resized to cover the display on the way in, so its size and place are set
    // again.
    SDL_SetWindowSize(parts_.window, settings_.width, settings_.height);
    SDL_SetWindowPosition(parts_.window, settings_.x, settings_.y);
  }
  // The move and size events caused by entering wait in the queue until after this line, so
  // HandleWindowEvent finds fullScreen_ set and does not keep the display's size.
  fullScreen_ = on;
  statusChangedAt_ = RealNow();  // show the state for a moment in the new place
  forcePresent_ = true;
}

void SdlBackend::ToggleGuide() {
  guideShown_ = !guideShown_;
  if (!replay_) settings_.guide = guideShown_;
  const bool maximised = (SDL_GetWindowFlags(parts_.window) & SDL_WINDOW_MAXIMIZED) != 0;
  // A full-screen or maximised window keeps its size, and only the layout inside it changes.
  if (!fullScreen_ && !maximised) {
    // The picture keeps its size: the panel is added beside it, or taken away.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(parts_.window, &w, &h);
    const int panel = GuidePanelWidth(h - kStripHeight * TextScaleFor(w));
    // With a panel of 300, a window 960 wide grows to 1260; taking the panel from one 500 wide
    // would leave 200, so it stops at 320.
    int wanted = guideShown_ ? w + panel : std::max(w - panel, 320);
    SDL_Rect usable{};
    const int display = std::max(SDL_GetWindowDisplayIndex(parts_.window), 0);
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0) {
      // The inner max keeps a window already wider than the usable area from shrinking: w = 2000,
      // usable 1920 and a panel of 400 give min(2400, 2000) = 2000.
      wanted = std::min(wanted, std::max(usable.w, w));
    }
    SDL_SetWindowSize(parts_.window, wanted, h);
  }
  forcePresent_ = true;
}

// Time alone can change the answer, which is why Service compares it with presentedCorner_ and
// Wait wakes when the strip runs out.
bool SdlBackend::CornerStripShown(double real) const {
  // A paused game says so for as long as it is paused.
  return !statusItems_.empty() && (controls_.Stopped() || real - statusChangedAt_ < kCornerSeconds);
}

void SdlBackend::Service() {
  const double real = RealNow();
  if (!clock_.Stopped()) sound_->Feed(pc_->Sound(), clock_.Now(real), clock_.Rate());
  std::vector<std::string> items = StatusItems(Status());
  if (replay_) {
    std::vector<std::string> more = replay_->StatusItems(controls_.PausedByPlayer());
    items.insert(items.begin(), more.begin(), more.end());
  }
  if (items != statusItems_) {
    statusItems_ = std::move(items);
    statusChangedAt_ = real;
  }
  // The last test catches a corner strip that appears or runs out while nothing else has changed.
  const bool changed =
      forcePresent_ || pacer_.Changed(*pc_, real) || statusItems_ != presentedItems_ ||
      (guideShown_ && guidePanel_.TextChanged(showing_.guide)) ||
      (presentedPlace_ == StripPlace::kCorner && CornerStripShown(real) != presentedCorner_);
  // A change that is not yet due is not lost: the presented fields and forcePresent_ stay as they
  // are, so the next call finds it again.
  if (changed && pacer_.Due(real)) Present();
}

void SdlBackend::Present() {
  const double real = RealNow();
  SDL_Surface* surface = SDL_GetWindowSurface(parts_.window);
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
    // With nothing to draw on, the presented fields are left alone and the change remains to be
    // shown.
    pacer_.Deferred(real);
    return;
  }
  SDL_Surface* target = surface;
  // Canvas writes 32-bit pixels, so a window of another depth is drawn by way of a 32-bit shadow
  // that is copied over at the end. A new shadow holds no picture yet and needs a full redraw.
  if (surface->format->BytesPerPixel != 4) {
    if (shadow_ == nullptr || shadow_->w != surface->w || shadow_->h != surface->h) {
      if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
      shadow_ =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
      forcePresent_ = true;
    }
    if (shadow_ == nullptr) return;
    target = shadow_;
  }
  const WindowLayout layout = LayOutWindow(target->w, target->h, fullScreen_, guideShown_);
  const bool corner = layout.place == StripPlace::kCorner && CornerStripShown(real);
  const bool help = controls_.HelpShown();
  // The scaler redraws only picture rows that changed, so whatever lay over the picture and must
  // go needs a full redraw: a corner strip that ran out, or the help. Help shown again needs it
  // too, or it would dim pixels already dimmed.
  const bool all = forcePresent_ || !SameBox(layout.picture, presentedBox_) || help ||
                   presentedHelp_ || (presentedCorner_ && !corner) || target != surface;

  std::vector<uint8_t> rgb = pc_->RenderRGB();
  // The cursor goes into this local picture before scaling, so its coming and going counts as
  // changed rows and is redrawn like them.
  const bool cursor = CursorShownNow();
  if (cursor) DrawTextCursor(*pc_, rgb);

  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  Canvas canvas(target->pixels, target->w, target->h, target->pitch, target->format->Rshift,
                target->format->Gshift, target->format->Bshift);
  if (all) canvas.Fill(ScreenBox{0, 0, target->w, target->h}, canvas.Pack(0, 0, 0));
  std::vector<ScreenBox> drawn = scaler_.Draw(rgb, canvas, layout.picture, all);
  const bool stripChanged = statusItems_ != presentedItems_;
  if (layout.place == StripPlace::kCorner) {
    // The strip lies over the picture, and rows just redrawn may have covered it, so it is drawn
    // again after any of them.
    if (corner && (stripChanged || !drawn.empty() || all)) {
      DrawStatusStrip(canvas, layout, statusItems_);
      drawn.push_back(StripArea(layout, statusItems_));
    }
  } else if (all || stripChanged) {
    DrawStatusStrip(canvas, layout, statusItems_);
    drawn.push_back(canvas.Clip(layout.strip));
  }
  if (layout.guide.w > 0 && (all || guidePanel_.TextChanged(showing_.guide))) {
    guidePanel_.Draw(canvas, layout.guide, showing_.guide);
    drawn.push_back(canvas.Clip(layout.guide));
  }
  // Drawn last, over the picture and strip. It adds no area to `drawn`, because help makes `all`
  // true and the whole window is updated.
  if (help) {
    DrawHelp(canvas, layout.picture,
             replay_       ? ReplayHelpLines(true)
             : MatchSeat() ? MatchHelpLines(MatchSeat(), true)
                           : HelpLines(showing_.playMode, true));
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != surface) SDL_BlitSurface(target, nullptr, surface, nullptr);

  if (all) {
    SDL_UpdateWindowSurface(parts_.window);
  } else if (!drawn.empty()) {
    std::vector<SDL_Rect> rects;
    for (const ScreenBox& b : drawn) {
      if (b.w > 0 && b.h > 0) rects.push_back(SDL_Rect{b.x, b.y, b.w, b.h});
    }
    if (!rects.empty()) {
      SDL_UpdateWindowSurfaceRects(parts_.window, rects.data(), static_cast<int>(rects.size()));
    }
  }
  // Recorded only once the window is updated; the early returns above skip this, so their present
  // is tried again.
  pacer_.Presented(*pc_, real, cursor);
  presentedItems_ = statusItems_;
  presentedCorner_ = corner;
  presentedHelp_ = help;
  presentedBox_ = layout.picture;
  presentedPlace_ = layout.place;
  forcePresent_ = false;
}

// Waits once at most: an event ends the wait early and is handled here, and the caller sees to any
// time left.
void SdlBackend::Wait(double seconds) {
  const double now = RealNow();
  double timeout = pacer_.WaitLimit(*pc_, now, seconds, forcePresent_);
  if (presentedCorner_ && !controls_.Stopped()) {
    // The extra millisecond makes CornerStripShown already false on waking: a change at 10 s, seen
    // at 12.5 s, gives 10 + 3 - 12.5 + 0.001 = 0.501 s.
    timeout = std::min(timeout, statusChangedAt_ + kCornerSeconds - now + 0.001);
  }
  if (!clock_.Stopped() && sound_->Pending(pc_->Sound())) {
    timeout = std::min(timeout, kSoundFeedSeconds);
  }
  if (timeout <= 0) return;
  // SDL waits in whole milliseconds: 0.0165 s becomes 16, but anything under 0.001 s would become
  // 0 and not wait at all, so it is slept instead.
  if (timeout >= 0.001) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout * 1000)) != 0) HandleEvent(event);
  } else {
    std::this_thread::sleep_for(std::chrono::duration<double>(timeout));
  }
}

}  // namespace kelvane
