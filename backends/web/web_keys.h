// The old machine's keys for a browser's key-downs, the same texts as the window gives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backends/controls/replay_controls.h"

namespace kelvane {

// The key text of a browser key-down (its `key` value and modifiers), or "" when it is no key
// of the game. Printable characters come as typed, Ctrl+letter as codes 1..26 (Ctrl+Alt is
// AltGr and types the character), and the named keys as in keyboard.h.
std::string KeyOfBrowserKey(std::string_view key, bool ctrl, bool alt);

// The `key` values of the named (non-printable) keys the game takes, so that the page can keep
// the browser's own use of them away while the game has the keys.
std::vector<std::string> BrowserKeyNames();

// What a browser key-down does to a replay, as in the window: Space pauses and resumes, Right
// steps, + and - change the pace, Escape quits.
ReplayAction ReplayActionOfBrowserKey(std::string_view key);

}  // namespace kelvane
