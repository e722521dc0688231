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

// How a program ended, when it did not simply end with the game (the player declining
// another race).
enum class ExitReason {
  kGameOver,      // the game ended by itself: the player answered N to another race
  kKeysUsedUp,    // a headless run's keys ran out where the game asked for one
  kWindowClosed,  // the player closed the window, or quit a replay
  kSignal,        // SIGINT, SIGTERM or SIGHUP
  kMaxPasses,     // the race reached the pass limit of the run
  kClockLimit,    // the race could go no further: its clock counts no further, or nothing moves
  kSaved,         // the game so far was saved to be replayed
  kFailed,        // a service failed (a file missing or malformed...)
  kCutShort,      // a replay's recording ended without saying how its game ended, or its next
                  // key was found unstamped where a race looked
};

// Ends the program cleanly from any depth. Caught only in main.
struct ProgramExit {
  int status = 0;
  ExitReason reason = ExitReason::kKeysUsedUp;
};

}  // namespace kelvane
