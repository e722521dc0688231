// A recording the page is to replay: a file opened in the page, or one a link brings. Its
// bytes are checked before anything plays, so that a recording that cannot be replayed is
// refused with one message and the game under way goes on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/key_script.h"
#include "input/replay_check.h"

namespace kelvane {

// The most a recording may hold (a long game with a player's keys holds some tens of KB).
constexpr std::size_t kMostReplayBytes = 2 * 1024 * 1024;

struct PageReplay {
  std::vector<KeySegment> script;
  std::vector<RecordedKey> keys;       // for the check that the replay showed the recorded game
  std::optional<std::string> version;  // of the game that recorded it, if it says
};

struct CheckedReplay {
  std::optional<PageReplay> replay;
  std::string problem;  // without a replay: what is wrong with the bytes, one sentence
};

// The recording in `bytes`: refused when it is too big, binary, empty, of the wrong form (the
// line and column named) or cut short (without the end that says how its game ended).
CheckedReplay CheckPageReplay(std::string_view bytes);

// What the page says before a recording of another version of the game plays ("" when it is
// of this version).
std::string OtherVersionNote(const std::optional<std::string>& recorded, const std::string& ours);

}  // namespace kelvane
