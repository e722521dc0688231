#include "flow/program.h"

#include "flow/options.h"
#include "flow/race_end.h"
#include "flow/race_loop.h"
#include "flow/start_up.h"
#include "flow/tell_watchers.h"
#include "flow/trace.h"
#include "model/race_over.h"
#include "platform/numbers.h"
#include "screen/course_map.h"
#include "screen/game.h"
#include "screen/instructions.h"
#include "screen/tell_shown.h"

namespace kelvane {

namespace {

// Runs the race from the screen set-up until it ends; true when both yachts finished.
bool SailRace(Game& g) {
  try {
    SetUpRaceScreen(g);
    for (;;) RacePass(g);
  } catch (const RaceOver& over) {
    if (g.trace != nullptr) g.trace->Turn(g, static_cast<int>(g.st.loopBoat));
    g.pc.SetKeyPolling(false);
    TellWatchers(g, [&](RaceWatcher& w) { w.RaceEnded(g); });
    TellShown(g, {Showing::kRaceEnd, RoundToInt(g.st.playMode)});
    return over.finished;
  }
}

}  // namespace

void RunProgram(Game& g) {
  for (;;) {
    // A new game: nothing of the last match survives.
    g.st = RaceState{};
    TellWatchers(g, [&](RaceWatcher& w) { w.GameBegun(g); });
    StartProgram(g);
    ResetRaceState(g.race);
    TellShown(g, {Showing::kCourseMap});
    ShowCourseMap(g);
    if (AskForInstructions(g)) {
      TellShown(g, {Showing::kInstructions});
      ShowInstructions(g);
    }
    ChooseOptions(g);
    if (SailRace(g)) EndRaceAfterFinish(g);
    if (g.trace != nullptr) g.trace->MatchEnd(g);
    if (!EndMatch(g)) return;
    // The answers given on the command line were for the first game; the next one asks.
    g.answers = GameAnswers{};
  }
}

}  // namespace kelvane
