#include "backends/sdl/lost_display.h"

#include <X11/Xlib.h>

#include "platform/platform_error.h"

namespace kelvane {

namespace {

bool lost = false;

int OnLostDisplay(Display* display) {
  (void)display;
  lost = true;
  // Unwinds out of Xlib and SDL to the game's driver, which writes every output.
  throw PlatformError("lost the connection to the display");
}

}  // namespace

void CatchLostDisplay() {
  XSetIOErrorHandler(OnLostDisplay);
}

bool DisplayLost() {
  return lost;
}

}  // namespace kelvane
