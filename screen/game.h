// One game: the race state, the virtual PC it runs on, and what the program's flow hangs on it.
#pragma once

#include <optional>
#include <string>

#include "model/race_state.h"
#include "platform/virtual_pc.h"

namespace kelvane {

struct GuideText;
class RaceWatcher;
class TraceWriter;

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
  Game(VirtualPC& platform, GameAnswers given = {}, TraceWriter* traceWriter = nullptr)
      : pc(platform), answers(std::move(given)), trace(traceWriter) {}

  VirtualPC& pc;
  RaceState st;
  GameAnswers answers;
  TraceWriter* trace;              // may be null
  long randomSeed = 0;             // the value given to Randomize at start-up
  // Told of the race as it goes on, the watcher first (either may be null, and a race without
  // them costs nothing more).
  RaceWatcher* watcher = nullptr;        // such as the keys typed ahead for a pass
  RaceWatcher* guide = nullptr;          // such as the skipper's guide
  const GuideText* guideText = nullptr;  // handed over with what the game shows (may be null)
  // The program ends (status 3) as soon as a race pass has advanced the race clock to this.
  std::optional<int> maxPasses;
};

// The race is over and unwinds to the program's driver: both yachts finished (the race end
// picks the winner), or an incident decided the match with st.outcomeCode already set.
struct RaceOver {
  bool finished = false;
};

}  // namespace kelvane
