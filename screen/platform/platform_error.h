// How the virtual PC reports a failing service and how the program is ended from any depth.
#pragma once

#include <stdexcept>
#include <string>

namespace kelvane {

// A failing platform service: a missing or malformed file, a value out of range, a malformed
// music or drawing string. Nothing in the game catches it; the program ends with its message
// and exit status 1.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The old machine's "Illegal function call" report, naming what was wrong.
inline PlatformError IllegalFunctionCall(const std::string& what) {
  return PlatformError("Illegal function call: " + what);
}

// Ends the program cleanly from any depth (window closed, headless script used up,
// --max-passes reached, the player declined another race). Caught only in main.
struct ProgramExit {
  int status = 0;
  // The player closed the window or quit a replay before the game or its recording was done.
  bool leftEarly = false;
};

}  // namespace kelvane
