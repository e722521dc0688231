// Key scripts: what a headless run (or a window, as type-ahead) types for the player.
//
// Plain characters are keys as typed; "{Name}" is a special key ("{Enter}", "{Ctrl-D}",
// "{F1}"...); "{{" is a literal "{". "{pass N}" holds the keys after it until the race pass at
// which the race clock is N begins; "{wait}" goes back to typing one key whenever the game
// asks for one outside a race.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// A script that cannot be read: the message names the offending token.
class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A run of keys typed the same way: one at a time on request (no pass), or all at once when
// the race pass with the race clock at `pass` begins.
struct KeySegment {
  std::optional<int> pass;
  std::vector<std::string> keys;
  bool operator==(const KeySegment&) const = default;
};

// Splits a script into its segments; the first one is always a plain (wait) segment.
std::vector<KeySegment> ParseKeyScript(std::string_view script);

class KeyBuffer;

// The script as the game consumes it.
class KeyScript {
 public:
  KeyScript() = default;
  explicit KeyScript(std::vector<KeySegment> segments);

  // The next key to type on request outside a race, if the front segment is a plain one
  // that still has keys. Consumes it.
  std::optional<std::string> NextTypedKey();
  // A race pass has begun with the race clock at `raceClock`: held sections for earlier
  // passes are dropped, those for this pass are typed into `buffer` all at once.
  void PassBegun(int raceClock, KeyBuffer& buffer);
  // The race is over: sections held for passes that never came are dropped.
  void RaceEnded();

 private:
  void SkipEmptyPlain();

  std::deque<KeySegment> segments_;
  std::size_t next_ = 0;  // next key of the front plain segment
};

}  // namespace kelvane
