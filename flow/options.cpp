#include "flow/options.h"

#include <string>

#include "flow/trace.h"
#include "platform/numbers.h"
#include "screen/game.h"
#include "screen/keyboard_commands.h"
#include "screen/tell_shown.h"
#include "screen/vector_text.h"

namespace kelvane {

namespace {

// Code of the first character of a key text (0 for a function or cursor key).
int KeyCode(const std::string& key) {
  // An empty text gives -1, below the ranges ReadChoice is called with, so it is refused there.
  // The cast keeps codes above 127 from turning negative.
  return key.empty() ? -1 : static_cast<unsigned char>(key[0]);
}

void PrintAt(VirtualPC& pc, int row, int col, const std::string& text, bool newLine = true) {
  pc.MoveCursor(row, col);
  pc.PrintText(text);
  if (newLine) pc.PrintNewLine();
}

// Waits for a key whose code lies in [low, high], throwing away anything else with the keys
// typed behind it. An answer given on the command line is taken without waiting.
std::string ReadChoice(Game& g, int low, int high, const std::optional<int>& given) {
  // Keys typed before the question appeared must not answer it.
  FlushKeys(g);
  if (given) {
    g.pc.AnswerGiven(std::to_string(*given));
    return std::to_string(*given);
  }
  std::string key = g.pc.WaitKeys(1);
  // The bounds are character codes: for '1' to '3' they are 49 to 51, so "5" (53) and a cursor key
  // (0) are both refused.
  while (KeyCode(key) < low || KeyCode(key) > high) {
    FlushKeys(g);
    key = g.pc.WaitKeys(1);
  }
  return key;
}

// The pen colours of the vector font's text. Copied from strings rather than assigned from
// literals, which GCC 12 wrongly warns about (-Wrestrict) once inlined here.
const std::string kPenBlack = "0";
const std::string kPenWhite = "1";

// Draws the text already set in textX, textY and textString, then swaps textColour for the next
// call. Black text goes on a white box and white text on a black one, so the two must change
// together or the text vanishes.
void BlinkYesNo(Game& g) {
  RaceState& s = g.st;
  if (s.textColour == kPenBlack) {
    g.pc.FilledBox(610, 193, 639, 199, 1);
    DrawText(g);
    s.textColour = kPenWhite;
  } else {
    g.pc.FilledBox(610, 193, 639, 199, 0);
    DrawText(g);
    s.textColour = kPenBlack;
  }
}

}  // namespace

bool AskForInstructions(Game& g) {
  RaceState& s = g.st;
  VirtualPC& pc = g.pc;
  pc.Tone(1000, 10);
  s.textColour = kPenBlack;
  pc.FilledBox(403, 193, 607, 199, 1);
  s.textX = 405;
  s.textY = 200;
  s.textString = "DO YOU WANT INSTRUCTIONS";
  DrawText(g);
  s.textX = 614;
  s.textY = 200;
  s.textString = "Y/N";
  FlushKeys(g);
  TellShown(g, {Showing::kInstructionsQuestion});
  for (;;) {
    BlinkYesNo(g);
    pc.MoveCursor(1, 1, false);
    if (g.answers.noInstructions) {
      pc.AnswerGiven("n");
      return false;
    }
    s.keyText = pc.ReadKey();
    if (s.keyText.empty()) {
      pc.BusyWait(15000);
      continue;
    }
    if (s.keyText == "N" || s.keyText == "n") return false;
    if (s.keyText == "Y" || s.keyText == "y") return true;
    FlushKeys(g);
    pc.BusyWait(15000);
  }
}

void ChooseOptions(Game& g) {
  RaceState& s = g.st;
  VirtualPC& pc = g.pc;
  const std::string& name1 = s.boats[1].boatName;
  const std::string& name2 = s.boats[2].boatName;

  s.playMode = 0;
  TellShown(g, {Showing::kPlayModeQuestion});
  pc.Tone(200, 5);
  pc.ClearScreen();
  pc.Box(0, 0, 639, 191, 1);
  PrintAt(pc, 2, 28, "_SELECTION OF PLAY OPTIONS_");
  pc.Line(216, 15, 430, 15, 1);
  PrintAt(pc, 4, 15, "WELCOME to the HALVERN Kelvane");
  PrintAt(pc, 5, 5, "There are a number of ways in which you may Operate this simulator.");
  PrintAt(pc, 8, 5,
          " 1    For you to Race against my versatile YACHT Racing ability in " + name2 + ".");
  PrintAt(pc, 10, 5, " 2    To watch my abilities control both " + name2 + " & " + name1 + ".");
  PrintAt(pc, 12, 5,
          " 3    To have that less capable friend sitting beside you control " + name2 + ".");
  PrintAt(pc, 13, 20, "You will need the Keyboard overlay to do this.");
  PrintAt(pc, 15, 5, "ENTER YOUR SELECTION from   1  to  3   = ", false);

  s.scratchText = ReadChoice(g, '1', '3', g.answers.mode);
  s.playMode = static_cast<float>(NumericValue(s.scratchText) - 1);
  pc.PrintNumber(s.playMode + 1);
  pc.Tone(200, 5);

  TellShown(g, {Showing::kLengthQuestion, RoundToInt(s.playMode)});
  PrintAt(pc, 17, 5, "Game Length : ENTER from 0 for SHORT to 9 for LONG  = ", false);
  const int length = static_cast<int>(NumericValue(ReadChoice(g, '0', '9', g.answers.length)));
  s.timeScale = static_cast<float>(2.5 - length / 9.0);
  pc.PrintNumber(static_cast<float>(length));
  pc.Tone(200, 5);

  TellShown(g, {Showing::kDifficultyQuestion, RoundToInt(s.playMode)});
  PrintAt(pc, 19, 5, "Difficulty : ENTER from 0 for EASY to 9 for HARD  = ", false);
  s.workX = static_cast<float>(NumericValue(ReadChoice(g, '0', '9', g.answers.difficulty)));
  pc.PrintNumber(s.workX);
  s.paceDelay = 9 - s.workX;

  // The count-down: 5, 6 or 7 minutes, longer for the longer games.
  const long r = RoundNearest(29.4379f / s.timeScale);
  s.raceClock = static_cast<float>(-4 * (r / 4) - 9);
  s.clockAtSetup = s.raceClock;

  if (g.trace != nullptr) g.trace->Options(g, static_cast<float>(g.randomSeed));
}

}  // namespace kelvane
