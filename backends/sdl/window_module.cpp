// The window module's entry point (see window_module.h).
#include "backends/sdl/window_module.h"

#include <utility>

#include "backends/sdl/sdl_backend.h"

extern "C" __attribute__((visibility("default"))) kelvane::Backend* kelvane_make_window_backend(
    double speed, std::vector<kelvane::KeySegment>* script) {
  return new kelvane::SdlBackend(speed, std::move(*script));
}

// The entry point has the type the program looks it up with.
static_assert(
    std::is_same_v<decltype(&kelvane_make_window_backend), kelvane::MakeWindowBackendFunction>);
