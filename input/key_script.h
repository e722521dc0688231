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
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "input/key_segments.h"
#include "platform/platform_error.h"

namespace kelvane {

// A script that cannot be read: the message names the offending token.
class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The name of an ending in a recording ("answered-no", "window-closed", "signal", ...).
std::string EndName(ExitReason reason);
// "{end HOW STATUS}" or "{end HOW STATUS W}".
std::string EndDirective(const RecordingEnd& end);

// "{version X.Y.Z}": the first word of a recording.
std::string VersionDirective(const std::string& version);
// The version a recording names in its first word, if it names one.
std::optional<std::string> RecordingVersion(std::string_view script);

// Splits a script into its segments; the first one is always a plain (wait) segment. A {wait}
// where nothing has been added since the last one (or the start) adds no segment: an empty
// segment typed on request is passed over all the same.
KeySegments ParseKeyScript(std::string_view script);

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
  explicit KeyScript(KeySegments segments);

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
  // A section held for a race pass or look is next: a race may take keys from the script
  // (a race never asks for keys typed on request, nor reaches the sections behind them).
  bool HoldsRaceKeys();
  // Keys typed on request are next, and the keys of a race pass or look come after them
  // before any time of day. Every game reads the time of day as it begins, so those race keys
  // are of the same game, which has not gone back to typing on request: the keys before them
  // were taken in a race, and should have been held for their pass and look.
  bool TypedKeysBeforeRaceKeys();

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
    if (front_ >= segments_.size()) return {};  // the usual look: nothing is left to type
    return HeldReached(raceClock, poll, buffer);
  }
  // The race is over: sections held for passes that never came are dropped; a recording's
  // end among them is reached.
  std::optional<RecordingEnd> RaceEnded();

 private:
  using Record = KeySegments::Record;
  Record& Front() { return segments_.records_[front_]; }
  bool Empty() const { return front_ >= segments_.size(); }
  bool FrontHeld() { return Front().Has(KeySegments::kPass); }
  bool FrontHasKeys() { return next_ < Front().keysEnd; }
  // Drops the front segment.
  void Pop();
  void SkipEmptyPlain();
  // PollReached where segments are left.
  Reached HeldReached(int raceClock, int poll, KeyBuffer& buffer);
  // Types the keys of the front (held) segment into `buffer`; how many.
  int TypeFront(KeyBuffer& buffer);

  KeySegments segments_;
  std::size_t front_ = 0;  // the segment the script has reached
  std::size_t next_ = 0;   // where its next key is packed
  // TypedKeysBeforeRaceKeys for the front segment, once looked at.
  std::optional<std::size_t> lookedAhead_;
  bool raceKeysAhead_ = false;
};

}  // namespace kelvane
