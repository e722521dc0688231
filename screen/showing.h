// What the game shows, for a front end that offers the right help, hints and on-screen keys,
// and the skipper's guide beside the picture. It never changes what the game draws or decides.
// The game tells it through the virtual PC, which hands it on to the backend unread.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"

namespace kelvane {

enum class Showing {
  kTitle,                 // the title, before the seed question
  kSeedQuestion,          // seed the random generator, Y/N
  kSeedInput,             // typing the seed
  kCourseMap,             // the course being drawn
  kInstructionsQuestion,  // instructions, Y/N
  kInstructions,          // the pages of instructions
  kPlayModeQuestion,      // way of play 1..3
  kLengthQuestion,        // game length 0..9
  kDifficultyQuestion,    // difficulty 0..9
  kRace,                  // from the race screen until the match ends
  kRaceEnd,               // the winner, the taunt, the time breakdown
  kRaceAgainQuestion,     // race again, Y/N
};

// The skipper's guide, for a front end that shows it beside the picture: plain lines of text,
// and the latest events with a count of all of them, so that a front end can tell which are new.
struct GuideText {
  std::vector<std::string> lines;   // the events are the last lines too
  std::vector<std::string> events;  // the latest few, oldest first
  long eventCount = 0;              // every event so far
  long version = 0;                 // counts every change of the text
};

struct ShowingInfo {
  Showing screen = Showing::kTitle;
  // The way of play once chosen: 0 one player against the computer, 1 the computer sails
  // both, 2 two players; -1 before it is chosen.
  int playMode = -1;
  // The race clock while a race shows (told again at every pass); 0 on other screens.
  int raceClock = 0;
  // A race pass begins with this word (the race screen's own set-up begins none).
  bool passBegun = false;
  // The guide, while the game keeps one; it changes at every yacht's turn while the front end
  // shows it (see its version).
  const GuideText* guide = nullptr;
  bool operator==(const ShowingInfo&) const = default;
};

// What a front end shows beside the game's picture, as it answers when asked.
struct ShownBeside {
  bool guide = false;  // the skipper's guide: the game works out its facts only while shown
};

// Whether `backend` shows the skipper's guide now.
inline bool ShowsGuide(Backend& backend) {
  ShownBeside beside;
  backend.ShowsBeside(beside);
  return beside.guide;
}

}  // namespace kelvane
