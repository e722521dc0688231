#include "flow/race_end.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/leg_status.h"
#include "model/outcome_code.h"
#include "platform/numbers.h"
#include "screen/game.h"
#include "screen/keyboard_commands.h"
#include "screen/message_line.h"
#include "screen/race_tunes.h"
#include "screen/tell_shown.h"

namespace kelvane {

namespace {

// The text after " by " for the reason of an outcome code.
std::string ReasonText(OutcomeReason reason) {
  if (reason == OutcomeReason::kCollisionProtest) return "BOAT COLLISION PROTEST";
  if (reason == OutcomeReason::kBoundaryProtest) return "COURSE BOUNDARY PROTEST";
  return "the other VESSEL SINKING";
}

// Two characters of a number's text: its first two digits, or its digit and a blank.
std::string TimeField(float v) {
  return (NumberText(v) + "    ").substr(1, 2);
}

void PrintAt(VirtualPC& pc, int row, int col, const std::string& text) {
  pc.MoveCursor(row, col);
  pc.PrintText(text);
}

}  // namespace

void FormatRaceTime(Game& g) {
  RaceState& s = g.st;
  const long t = RoundNearest(s.workX);
  s.messageText = TimeField(static_cast<float>(t / 3600)) + " h ";
  s.workX = static_cast<float>(t % 3600);
  s.messageText += TimeField(static_cast<float>(RoundNearest(s.workX) / 60)) + " m ";
  s.workX = static_cast<float>(RoundNearest(s.workX) % 60);
  s.messageText += TimeField(s.workX) + " s ";
}

void EndRaceAfterFinish(Game& g) {
  RaceState& s = g.st;
  g.pc.PlayMusic(TuneText(RaceTune::kFinish));
  // The smaller finishing count wins; an equal count goes to boat 1.
  s.outcomeCode = OutcomeCode(OutcomeReason::kFinished, 1);
  if (s.boats[1].markTime[kFinishedLeg] > s.boats[2].markTime[kFinishedLeg]) {
    s.outcomeCode = OutcomeCode(OutcomeReason::kFinished, 2);
  }
}

bool EndMatch(Game& g) {
  RaceState& s = g.st;
  VirtualPC& pc = g.pc;
  const int w = WinnerOf(s.outcomeCode);
  const OutcomeReason reason = ReasonOf(s.outcomeCode);

  s.messageText = " " + s.boats[w].boatName + " HAS WON THE HALVERN ";
  s.messageRow = 21;
  ShowMessageLine(g);
  s.messageText = w == 2 ? " YOU HAVE JOINED A LONG LIST OF HALVERN RACE LOSERS "
                         : " YOU HAD BETTER BUY YOURSELF A SPANNER ";

  // The taunt stays for 100 pauses, or until a key is pressed and it has been shown once more.
  FlushKeys(g);
  s.waitCount = 0;
  while (s.waitCount < 100) {
    s.keyText = pc.ReadKey();
    if (!s.keyText.empty()) s.waitCount = 100;
    s.messageRow = 23;
    ShowMessageLine(g);
    pc.BusyWait(10000);
    s.waitCount += 1;
  }

  // The leg of the yacht further behind: the finished leg when both have finished.
  const int d = std::min(LegOf(s.boats[1].legStatus), LegOf(s.boats[2].legStatus));

  pc.SetTextMode();
  pc.SetColours(7, 1);
  pc.ClearScreen();
  pc.MoveCursor(1, 1);
  pc.PrintTab(20);
  pc.PrintText("TIME BREAKDOWN OF THE FINAL DECIDING RACE");
  pc.PrintNewLine();
  pc.PrintNewLine();
  pc.PrintText("   MARKER ");
  pc.PrintTab(21);
  pc.PrintText(s.boats[1].boatName);
  pc.PrintTab(43);
  pc.PrintText(s.boats[2].boatName);
  pc.PrintTab(65);
  pc.PrintText("LEAD");
  pc.PrintNewLine();

  for (int m = kFirstLeg; m <= kFinishedLeg; ++m) {
    const int row = m + 4;
    const int leader = s.boats[1].markTime[m] > s.boats[2].markTime[m] ? 2 : 1;
    if (m == kFirstLeg) {
      PrintAt(pc, row, 4, "Start");
    } else if (m == kFinishedLeg) {
      PrintAt(pc, row, 4, "Finish");
    } else {
      pc.MoveCursor(row, 5);
      pc.PrintNumber(static_cast<float>(m - 1));
    }
    bool missed = false;
    for (int b = 1; b <= 2; ++b) {
      pc.MoveCursor(row, 20 * b);
      if (LegOf(s.boats[b].legStatus) < m) {
        missed = true;
        pc.PrintText("   missed");
      } else {
        s.workX = s.boats[b].markTime[m] * 15;
        FormatRaceTime(g);
        if (leader == b) pc.SetColours(10, 1);
        pc.PrintText(s.messageText);
      }
      pc.SetColours(7, 1);
    }
    if (!missed) {
      s.workX = std::fabs(s.boats[2].markTime[m] - s.boats[1].markTime[m]) * 15;
      FormatRaceTime(g);
      PrintAt(pc, row, 60, s.messageText);
      pc.PrintNewLine();
      pc.SetColours(7, 1);
    }
  }

  pc.SetColours(10, 1);
  PrintAt(pc, 13, 20 * w + 3, " WINNER ");
  pc.PrintNewLine();
  pc.SetColours(7, 1);
  if (d != kFinishedLeg) {
    PrintAt(pc, 14, 20 * w - 5, " by " + ReasonText(reason));
    pc.PrintNewLine();
  }

  pc.SetColours(7, 1);
  pc.ShowCursor(true);
  PrintAt(pc, 20, 1, " DO YOU WANT TO RACE AGAIN   Y/N  ");
  TellShown(g, {Showing::kRaceAgainQuestion, RoundToInt(s.playMode)});
  // The question takes only a key pressed once it has shown for a second: a key typed while
  // the match ended, or just after (in two-player mode "y" and "n" steer), never answers it.
  pc.Pause(kRaceAgainGuardSeconds);
  FlushKeys(g);
  for (;;) {
    s.scratchText = pc.WaitKeys(1);
    if (s.scratchText == "Y" || s.scratchText == "y") return true;
    if (s.scratchText == "N" || s.scratchText == "n") return false;
  }
}

}  // namespace kelvane
