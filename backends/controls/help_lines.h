// The help a window or a page shows over the game (F1): the keys of the present way of play,
// the keys that are no command and the keys of the window or page; or the keys of a replay.
#pragma once

#include <string>
#include <vector>

namespace kelvane {

// The help's lines for a way of play (0 one player, 1 watch, 2 two players, -1 not chosen
// yet: the watch and the unchosen show the one-player keys and both players' keys). With
// `guideKey`, F2 shows and hides the skipper's guide (the window and the page both have it).
std::vector<std::string> HelpLines(int playMode, bool guideKey = false);

// The help's lines in a match raced on two machines, on the side that sails boat `seat` (1 the
// host's, 2 the guest's): the one-player keys, which steer this side's own yacht.
std::vector<std::string> MatchHelpLines(int seat, bool guideKey = false);

// The help's lines while a recorded game plays.
std::vector<std::string> ReplayHelpLines(bool guideKey = false);

}  // namespace kelvane
