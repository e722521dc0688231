// The window module's entry point (see window_module.h).
#include "backends/sdl/window_module.h"

#include <type_traits>

#include "backends/sdl/sdl_backend.h"

extern "C" __attribute__((visibility("default"))) kelvane::FrontEnd* kelvane_make_window_backend(
    double speed, bool replay, const kelvane::StopSignalNotes* stopNotes) {
  kelvane::ReadStopSignalNotesFrom(*stopNotes);
  return new kelvane::SdlBackend(speed, replay);
}

// The entry point has the type the program looks it up with.
static_assert(
    std::is_same_v<decltype(&kelvane_make_window_backend), kelvane::MakeWindowBackendFunction>);
