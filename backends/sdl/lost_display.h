// The connection to the X display lost (the display server ended, the network dropped), or the
// window destroyed under the game (an X error such as BadWindow, as another client closing it
// gives): Xlib would end the process there and then, losing the trace and the recording.
// Instead the loss ends the game as a failing service does: one line, status 1, every output
// written.
#pragma once

namespace kelvane {

// From now on a lost connection to the X display throws PlatformError out of the call that
// found it, and an X error is kept for EndIfDisplayLost (called once the window's display is
// open).
void CatchLostDisplay();
// The connection has been lost, or the display refused a request: nothing more may be asked
// of the display.
bool DisplayLost();
// Throws PlatformError when the display has refused a request since CatchLostDisplay.
void EndIfDisplayLost();

}  // namespace kelvane
