// One game: the race state, the virtual PC it runs on, the race's seam to that PC, and what the
// program's flow hangs on it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "model/race.h"
#include "model/race_state.h"
#include "platform/virtual_pc.h"
#include "sailing/lying_still.h"
#include "screen/race_screen.h"

namespace kelvane {

struct GuideText;
class RaceLog;
class RaceWatcher;

// Answers to the start-up and option questions given in advance on the command line; a
// question without an answer is asked.
struct GameAnswers {
  std::optional<std::string> seed;  // as if typed after "Y" at the seed question
  std::optional<int> mode;          // way of play as offered on the screen, 1..3
  std::optional<int> length;        // game length 0..9
  std::optional<int> difficulty;    // 0..9
  bool noInstructions = false;      // answer "N" to the instructions question
};

struct Game {
  Game(VirtualPC& platform, GameAnswers given = {}, RaceLog* traceWriter = nullptr)
      : pc(platform), answers(std::move(given)), trace(traceWriter) {}
  // The race below refers to this game's own state and screen.
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  VirtualPC& pc;
  RaceState st;
  // The vector font: fontGlyph[k] draws the character of code k + 31.
  std::array<std::string, 96> fontGlyph{};
  GameAnswers answers;
  RaceLog* trace;       // the trace; may be null
  long randomSeed = 0;  // the value given to Randomize at start-up
  // Told of the race as it goes on, the watcher first (either may be null, and a race without
  // them costs nothing more).
  RaceWatcher* watcher = nullptr;        // such as the keys typed ahead for a pass
  RaceWatcher* guide = nullptr;          // such as the skipper's guide
  const GuideText* guideText = nullptr;  // handed over with what the game shows (may be null)
  // The program ends (status 3) as soon as a race pass has advanced the race clock to this.
  std::optional<int> maxPasses;
  // Whether no key can reach the race any more: the script holds none for it and nobody types
  // (unset: a player may yet type). With it the program ends (status 3) where the race goes no
  // further, the yachts lying still (flow/race_limit.h) ...
  std::function<bool()> noKeyToCome;
  // ... as they lay at the beginning of the last pass, when no key could come.
  std::optional<StillYachts> stillAtLastPass;

  // What the sailing and the rules ask of the screen, on this game's virtual PC ...
  RaceScreen screen{*this};
  // ... and the race as they see it: this game's state and that seam.
  Race race{st, screen};
};

}  // namespace kelvane
