// The connection to the X display lost (the display server ended, the network dropped): Xlib
// would end the process there and then, losing the trace and the recording. Instead the loss
// ends the game as a failing service does: one line, status 1, every output written.
#pragma once

namespace kelvane {

// From now on a lost connection to the X display throws PlatformError out of the call that
// found it (called once the window's display is open).
void CatchLostDisplay();
// The connection has been lost: nothing more may be asked of the display.
bool DisplayLost();

}  // namespace kelvane
