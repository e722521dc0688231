/*
 * Sails a race on the state in Game::st: the screen is set up once, then each pass advances the
 * clock, looks at the keyboard, updates the wind and gives the yachts their turns. A pass has no
 * result to return; the end of the race or of the run leaves as an exception. The steps hand
 * values on through shared fields such as s.boat, workX and workY, so their order matters.
 */
#include "flow/race_loop.h"

#include <cmath>

#include "flow/race_limit.h"
#include "flow/race_watcher.h"
#include "flow/tell_watchers.h"
#include "flow/trace.h"
#include "model/leg_status.h"
#include "model/play_mode.h"
#include "model/race_over.h"
#include "platform/numbers.h"
#include "rules/course.h"
#include "rules/incidents.h"
#include "rules/mark_rounding.h"
#include "rules/right_of_way.h"
#include "sailing/boat_dynamics.h"
#include "sailing/commands.h"
#include "sailing/skipper.h"
#include "sailing/waypoints.h"
#include "sailing/wind.h"
#include "screen/boat_drawing.h"
#include "screen/buoy_marks.h"
#include "screen/console.h"
#include "screen/course_map.h"
#include "screen/game.h"
#include "screen/keyboard_commands.h"
#include "screen/race_shown.h"

namespace kelvane {

void BeginRacePass(Game& g) {
  // Each pass waits a moment at any difficulty, so that the race can be watched.
  g.pc.Pause(0.2);
  const int raceClock = static_cast<int>(RoundNearest(g.st.raceClock));
  ShowRace(g, true);
  TellWatchers(g, [&](RaceWatcher& w) { w.RacePassBegun(raceClock); });
  // The limit is a race clock value, not a count of passes, and the clock starts below zero. The
  // throw comes before any yacht moves, so the pass at the limit is not sailed.
  if (g.maxPasses && *g.maxPasses == raceClock) throw ProgramExit{3, ExitReason::kMaxPasses};
  if (RaceGoesNoFurther(g)) throw ProgramExit{3, ExitReason::kClockLimit};
}

void SetUpRaceScreen(Game& g) {
  RaceState& s = g.st;
  VirtualPC& pc = g.pc;
  pc.SetKeyPolling(true);
  ShowRace(g);

  pc.ClearScreen();
  pc.LoadPicture("PAGE3.HVN");

  // The start line, east from the third buoy.
  const float startY = kStartLine.y / 2.0f;
  DrawLabelledLine(g, kStartLine.markedWestX, startY, kStartLine.markedEastX, startY, "Start", 440,
                   149);

  s.drawColour = 1;
  DrawWindArrow(g);

  for (s.boat = 1; s.boat <= 2; s.boat += 1) {
    TakeSnapshot(s);
    SetBoomAngle(s);
    UpdateConsole(g);
  }

  pc.MoveCursor(25, 47);
  pc.PrintText("-    h    m    s");
  FlushKeys(g);
  pc.Tone(1000, 10);
  TellWatchers(g, [&](RaceWatcher& w) { w.RaceScreenReady(g); });
  s.windShift = 0;
  ShowMarkersLine(g);
}

void ShowRaceClock(Game& g) {
  RaceState& s = g.st;
  VirtualPC& pc = g.pc;
  // A clock step stands for 15 seconds; the sign is dropped because the "-" is printed apart. At
  // 250 the 3750 seconds show as 1 h, 2 m, 30 s.
  s.workX = std::fabs(s.raceClock) * 15;
  pc.MoveCursor(25, 48);
  pc.PrintNumber(static_cast<float>(IntDiv(s.workX, 3600)));
  s.workX = static_cast<float>(Mod(s.workX, 3600));
  pc.MoveCursor(25, 53);
  pc.PrintNumber(static_cast<float>(IntDiv(s.workX, 60)));
  s.workX = static_cast<float>(Mod(s.workX, 60));
  pc.MoveCursor(25, 58);
  pc.PrintNumber(s.workX);
}

void RacePass(Game& g) {
  RaceState& s = g.st;
  VirtualPC& pc = g.pc;

  s.raceClock += 1;
  BeginRacePass(g);
  ShowRaceClock(g);
  PollKeyboard(g);

  if (s.raceClock == 0) {
    // The start gun.
    pc.MoveCursor(25, 47);
    pc.PrintText("     h    m    s");
    pc.PlayMusic("L8O2C.FFD.B..O3C.FFD.B..");
    // The text just printed blanked the digits along with the minus, so the clock is shown again.
    ShowRaceClock(g);
    pc.FilledBox(430, 149, 481, 140, 0);
    DrawBothBoatMarkers(g);
  }

  UpdateWind(g.race);
  if (RoundNearest(s.playMode) == 2) CheckRightOfWay(g.race);

  for (s.loopBoat = 1; s.loopBoat <= 2; s.loopBoat += 1) {
    const int b = static_cast<int>(s.loopBoat);
    s.boat = s.loopBoat;
    // Read before the turn, which can change the leg status: a yacht that becomes parked in this
    // turn still gets its trace line.
    const bool parked = IsParked(s.boats[b].legStatus);
    BoatTurn(g);
    if (!parked && g.trace != nullptr) g.trace->Turn(g, b);
    TellWatchers(g, [&](RaceWatcher& w) { w.TurnEnded(g, b); });
    PollKeyboard(g);
  }
}

void BoatTurn(Game& g) {
  RaceState& s = g.st;
  const int b = s.B();
  if (IsParked(s.boats[b].legStatus)) return;  // parked after the finish

  if (IsPlayerByMode(s, b)) {
    // Difficulty 9 gives a paceDelay of 0 and a count of 0; difficulty 0 gives 9 and a count of
    // 9000.
    s.paceCount = static_cast<int>(RoundNearest(1000 * s.paceDelay));
    g.pc.BusyWait(s.paceCount);
  }

  TakeSnapshot(s);
  PollKeyboard(g);

  const CoursePoint target = FilledBuoy(LegOf(s.boats[b].legStatus));
  s.workX = target.x;
  s.workY = target.y;
  DrawMarkFilled(g);

  if (IsComputerSteered(s, b)) {
    RunComputerSkipper(g.race);
  } else {
    UpdateWaypoint(g.race);
    ExecuteCommands(g.race);
  }

  UpdateBoatDynamics(g.race);
  PollKeyboard(g);
  UpdateConsole(g);
  PollKeyboard(g);
  CheckMarkRounding(g.race);
  PollKeyboard(g);

  // Both finished: the race is over, before this yacht's incident checks.
  if (HasFinished(s.boats[1].legStatus) && HasFinished(s.boats[2].legStatus)) {
    // Unwinds through RacePass, skipping the rest of the pass; SailRace catches it and traces this
    // turn there.
    throw RaceOver{true};
  }

  TakeSnapshot(s);
  CheckIncidents(g.race);
}

}  // namespace kelvane
