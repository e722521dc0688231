// Loads the window module beside the program (or where it is installed) and makes the window
// backend with it.
#pragma once

#include <memory>

#include "backends/controls/front_end.h"

namespace kelvane {

// `speed` 0 is the pace kept with the window's settings. Throws PlatformError when the module
// cannot be found or loaded, or no window can be opened.
std::unique_ptr<FrontEnd> MakeWindowBackend(double speed, bool replay);

}  // namespace kelvane
