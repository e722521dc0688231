#include "flow/start_up.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "platform/numbers.h"
#include "screen/game.h"
#include "screen/keyboard_commands.h"
#include "screen/tell_shown.h"
#include "screen/vector_text.h"

namespace kelvane {

namespace {

const std::string kSeedQuestion =
    "DO YOU WANT TO SEED THE RANDOM NUMBER GENERATOR TO RUN A PARTICULAR RACE   Y/N";
const std::string kSeedPrompt = "ENTER ANY NUMBER SEED ";
// How long "SEED = n" stays before the course map when the seed came from the clock.
constexpr double kClockSeedShownSeconds = 1.5;

void PrintCentred(VirtualPC& pc, int row, const std::string& text) {
  pc.MoveCursor(row, RoundToInt(40 - static_cast<double>(text.size()) * 0.5));
  pc.PrintText(text);
  pc.PrintNewLine();
}

// The seed from the clock: hours + minutes + seconds of the time of day (0..141).
float ClockSeed(VirtualPC& pc) {
  const std::string t = pc.TimeText();
  return static_cast<float>(NumericValue(t.substr(0, 2)) + NumericValue(t.substr(3, 2)) +
                            NumericValue(t.substr(6, 2)));
}

// A typed seed is brought within -32000..32000 by halving. A number too large for a single
// is taken as the largest single, so the halving always ends.
float SeedFromText(const std::string& text) {
  double v = NumericValue(text);
  if (!(std::fabs(v) <= FLT_MAX)) v = std::copysign(static_cast<double>(FLT_MAX), v);
  float seed = static_cast<float>(v);
  while (std::fabs(seed) > 32000) seed = 0.5f * seed;
  return seed;
}

}  // namespace

void StartProgram(Game& g) {
  RaceState& s = g.st;
  VirtualPC& pc = g.pc;

  s.workValue = ClockSeed(pc);

  // Normal articulation, background play, tempo 255, eighth notes, octave 2: every later tune
  // starts from here.
  pc.PlayMusic("MnMbT255L8O2");

  pc.SetGraphicsMode();
  pc.HideKeyLegend();
  pc.ClearScreen();
  TellShown(g, {Showing::kTitle});

  PrintCentred(pc, 5, "KELVANE");
  PrintCentred(pc, 7, "By ");
  PrintCentred(pc, 9, "\"Tarnwell\"");
  PrintCentred(pc, 12, "A MATCH RACE FOR ONE OR TWO SKIPPERS ROUND THREE BUOYS");

  s.boats[1].boatName = "AUSTRALIA II";
  s.boats[2].boatName = "LIBERTY";

  const std::vector<std::string> glyphs = pc.ReadTextItems(kFontFile, 95);
  for (int k = 1; k <= 95; ++k) g.fontGlyph[k] = glyphs[k - 1];

  pc.MoveCursor(15, 1);
  pc.PrintText(kSeedQuestion);
  // Keys typed during the last match or the title never answer the question.
  FlushKeys(g);
  TellShown(g, {Showing::kSeedQuestion});

  bool seedTyped = false;
  if (g.answers.seed) {
    seedTyped = true;
    pc.AnswerGiven("Y");
  } else {
    for (;;) {
      s.scratchText = pc.WaitKeys(1);
      if (s.scratchText == "N" || s.scratchText == "n") break;
      if (s.scratchText == "Y" || s.scratchText == "y") {
        seedTyped = true;
        break;
      }
    }
  }

  if (seedTyped) {
    pc.Tone(200, 5);
    TellShown(g, {Showing::kSeedInput});
    pc.MoveCursor(20, 1);
    if (g.answers.seed) {
      // Answered on the command line: shown as if typed.
      pc.PrintText(kSeedPrompt + "? " + *g.answers.seed);
      pc.PrintNewLine();
      s.scratchText = *g.answers.seed;
      pc.AnswerGiven(*g.answers.seed + keys::kEnter);
    } else {
      s.scratchText = pc.InputLine(kSeedPrompt);
    }
    s.workValue = SeedFromText(s.scratchText);
  }

  pc.MoveCursor(23, 1);
  pc.PrintText("SEED = ");
  pc.PrintNumber(s.workValue);
  pc.PrintNewLine();
  // A seed taken from the clock stays on the screen long enough to be noted, so that the race
  // can be sailed again.
  if (!seedTyped) pc.Pause(kClockSeedShownSeconds);

  g.randomSeed = RoundNearest(s.workValue);
  pc.Randomize(static_cast<double>(g.randomSeed));
}

}  // namespace kelvane
