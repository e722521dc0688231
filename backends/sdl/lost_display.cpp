#include "backends/sdl/lost_display.h"

#include <X11/Xlib.h>

#include <string>

#include "platform/platform_error.h"

namespace kelvane {

namespace {

bool lost = false;
std::string refusal;  // the first X error, as the display server named it

int OnLostDisplay(Display* display) {
  (void)display;
  lost = true;
  // Unwinds out of Xlib and SDL to the game's driver, which writes every output.
  throw PlatformError("lost the connection to the display");
}

int OnXError(Display* display, XErrorEvent* error) {
  // Xlib is in the middle of its own work here: only note the error, and end the game once
  // Xlib has returned (EndIfDisplayLost). Looking up the error's name asks nothing of the
  // display server.
  if (refusal.empty()) {
    char name[128] = "";
    XGetErrorText(display, error->error_code, name, sizeof name);
    refusal = name[0] != '\0' ? name : "X error " + std::to_string(error->error_code);
  }
  lost = true;
  return 0;
}

}  // namespace

void CatchLostDisplay() {
  XSetIOErrorHandler(OnLostDisplay);
  XSetErrorHandler(OnXError);
}

bool DisplayLost() {
  return lost;
}

void EndIfDisplayLost() {
  if (!refusal.empty()) throw PlatformError("lost the window on the display: " + refusal);
}

}  // namespace kelvane
