// The window backend as a module that the program loads only when a window is asked for, so
// that a run without a window never loads the window's libraries.
#pragma once

#include "backends/controls/front_end.h"
#include "platform/stop_signal.h"

namespace kelvane {

// The module's one entry point, looked up by this name once the module is loaded. It makes
// the window backend (pace `speed`, or 0 for the pace kept with the window's settings; with
// `replay`, the keyboard drives a replay), owned by the caller, and throws PlatformError when
// no window can be opened. The window reads the stop signals the program notes, `stopNotes`.
using MakeWindowBackendFunction = FrontEnd* (*)(double speed, bool replay,
                                                const StopSignalNotes* stopNotes);
inline constexpr const char* kMakeWindowBackendSymbol = "kelvane_make_window_backend";

}  // namespace kelvane
