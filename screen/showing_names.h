// What the game shows, in words: a short name for the page's scripts and a phrase for where a
// game was ("at the course map").
#pragma once

#include <string_view>

#include "screen/showing.h"

namespace kelvane {

struct ShowingWords {
  std::string_view name;   // "course map"
  std::string_view place;  // "at the course map"
};

inline ShowingWords WordsFor(Showing screen) {
  switch (screen) {
    case Showing::kTitle:
      return {"title", "at the title"};
    case Showing::kSeedQuestion:
      return {"seed question", "at the seed question"};
    case Showing::kSeedInput:
      return {"seed input", "while the seed was typed"};
    case Showing::kCourseMap:
      return {"course map", "at the course map"};
    case Showing::kInstructionsQuestion:
      return {"instructions question", "at the instructions question"};
    case Showing::kInstructions:
      return {"instructions", "in the instructions"};
    case Showing::kPlayModeQuestion:
      return {"way of play question", "at the way of play question"};
    case Showing::kLengthQuestion:
      return {"length question", "at the game length question"};
    case Showing::kDifficultyQuestion:
      return {"difficulty question", "at the difficulty question"};
    case Showing::kRace:
      return {"race", "in the race"};
    case Showing::kRaceEnd:
      return {"race end", "at the race end"};
    case Showing::kRaceAgainQuestion:
      return {"race again question", "at the race again question"};
  }
  return {"title", ""};
}

}  // namespace kelvane
