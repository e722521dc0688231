// The window backend as a module that the program loads only when a window is asked for, so
// that a run without a window never loads the window's libraries.
#pragma once

#include <vector>

#include "backends/headless/key_script.h"
#include "screen/platform/backend.h"

namespace kelvane {

// The module's one entry point, looked up by this name once the module is loaded. It makes
// the window backend (pace `speed`, the keys of `script` typed ahead), owned by the caller,
// and throws PlatformError when no window can be opened.
using MakeWindowBackendFunction = Backend* (*)(double speed, std::vector<KeySegment>* script);
inline constexpr const char* kMakeWindowBackendSymbol = "kelvane_make_window_backend";

}  // namespace kelvane
