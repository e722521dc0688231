// Key scripts: what a headless run (or a window, as type-ahead) types for the player.
//
// Plain characters are keys as typed; "{Name}" is a special key ("{Enter}", "{Ctrl-D}",
// "{F1}"...); "{{" is a literal "{". "{pass N}" holds the keys after it until the race pass at
// which the race clock is N begins; "{poll N P}" holds them until the P-th look at the keyboard
// buffer in that pass; "{wait}" goes back to typing one key whenever the game asks for one
// outside a race. Among keys typed on request, "{clock HH:MM:SS}" sets the time of day the
// game reads from there on, and "{skip N}" makes the next N looks for a key that do not wait
// find none. "{end HOW STATUS}" or "{end HOW STATUS W}" ends a recording: where it stands, or
// during the (W+1)-th wait of the game after that place, the program ends as the recorded
// game did (see RecordingEnd). "{version X.Y.Z}", first in a recording, names the version of the
// game that recorded it.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_error.h"

namespace kelvane {

// A script that cannot be read: the message names the offending token.
class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How and where a recorded game ended. It stands after the last thing the game took before
// its end: a key, a look without a key, a reading of the clock, or (in a race) a look at the
// keyboard or the beginning of a pass. Without `waits` the game ended right there; with it,
// during its (waits + 1)-th call to wait, take events or ask for a key after that place.
struct RecordingEnd {
  ExitReason reason = ExitReason::kGameOver;
  int status = 0;
  std::optional<int> waits;
  bool operator==(const RecordingEnd&) const = default;
};

// The name of an ending in a recording ("answered-no", "window-closed", "signal", ...).
std::string EndName(ExitReason reason);
// "{end HOW STATUS}" or "{end HOW STATUS W}".
std::string EndDirective(const RecordingEnd& end);

// "{version X.Y.Z}": the first word of a recording.
std::string VersionDirective(const std::string& version);
// The version a recording names in its first word, if it names one.
std::optional<std::string> RecordingVersion(std::string_view script);

// A run of keys typed the same way: one at a time on request (no pass), or all at once when
// the race pass with the race clock at `pass` begins, or (with `poll`) just before the game's
// poll-th look at the keyboard buffer in that pass. A segment typed on request may begin by
// setting the time of day (`clock`, seconds since midnight) and by letting `skip` looks for a
// key that do not wait find none.
struct KeySegment {
  std::optional<int> pass;
  std::vector<std::string> keys;
  std::optional<int> poll = std::nullopt;
  std::optional<long> clock = std::nullopt;
  int skip = 0;
  // A recording's end, after the keys of this segment.
  std::optional<RecordingEnd> end = std::nullopt;
  bool operator==(const KeySegment&) const = default;
};

// Splits a script into its segments; the first one is always a plain (wait) segment.
std::vector<KeySegment> ParseKeyScript(std::string_view script);

// How a key is written in a script ("a", "{{", "{Enter}", "{Ctrl-D}", "{F1}"); nothing for a
// key text that has no script name.
std::optional<std::string> ScriptTextOfKey(const std::string& key);

// "HH:MM:SS" of a time of day in seconds since midnight (taken modulo one day).
std::string ClockText(long secondsOfDay);

class KeyBuffer;

// The script as the game consumes it.
class KeyScript {
 public:
  KeyScript() = default;
  explicit KeyScript(std::vector<KeySegment> segments);

  // A time of day set by the script at the point it has reached (before the next key typed on
  // request), if one is still to be taken. Consumes it.
  std::optional<long> TakeClock();
  // The game looks for a key outside a race without waiting: true when the script says this
  // look finds none ({skip}). Consumes one skip.
  bool TakeSkip();
  // The next key to type on request outside a race, if the front segment is a plain one
  // that still has keys. Consumes it, passing over skips still left.
  std::optional<std::string> NextTypedKey();
  // The recording's end once everything typed on request before it has been typed.
  std::optional<RecordingEnd> PlainEnd();
  // The recording's end when the next key typed on request is the last thing before it.
  std::optional<RecordingEnd> EndAfterNextKey();
  // Nothing is left: no key, no held section, no end.
  bool UsedUp();

  // What a held section brings when its pass or look comes: its keys are typed, and a
  // recording's end that follows them is reached once `keysBefore` of them have been taken.
  struct Reached {
    std::optional<RecordingEnd> end;
    int keysBefore = 0;
  };
  // A race pass has begun with the race clock at `raceClock`: held sections for earlier
  // passes are dropped, those for this pass are typed into `buffer` all at once. A
  // recording's end held for this pass or one gone by is reached.
  Reached PassBegun(int raceClock, KeyBuffer& buffer);
  // The game looks at the keyboard buffer for the `poll`-th time in the pass at `raceClock`:
  // sections held for this look are typed into `buffer`, those for earlier ones dropped (but
  // a recording's end, which is reached).
  Reached PollReached(int raceClock, int poll, KeyBuffer& buffer) {
    if (segments_.empty()) return {};  // the usual look: nothing is left to type
    return HeldReached(raceClock, poll, buffer);
  }
  // The race is over: sections held for passes that never came are dropped; a recording's
  // end among them is reached.
  std::optional<RecordingEnd> RaceEnded();

 private:
  void SkipEmptyPlain();
  // PollReached where segments are left.
  Reached HeldReached(int raceClock, int poll, KeyBuffer& buffer);

  std::deque<KeySegment> segments_;
  std::size_t next_ = 0;  // next key of the front plain segment
};

}  // namespace kelvane
