#include "screen/keyboard_commands.h"

#include <string>

#include "model/leg_status.h"
#include "platform/number_format.h"
#include "platform/numbers.h"
#include "screen/game.h"
#include "screen/race_shown.h"

namespace kelvane {

namespace {

const std::string kCtrlD = "\x04";
const std::string kEscapeKey = "\x1b";
const std::string kBackspaceKey = "\b";

// A queue never grows past this many command letters.
constexpr std::size_t kQueueLimit = 255;
// Positions 1..15 of a key map are sail commands, 16..18 rudder commands.
constexpr int kLastTrimPosition = 15;

// Position 1..18 of the key in the first map that holds it, else 0. The key is searched as a
// whole, so a two-character key (code 0 first) never matches.
int KeyPosition(const std::string& key, const std::string& map, const std::string& altMap) {
  std::size_t at = map.find(key);
  if (at == std::string::npos) at = altMap.find(key);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

void EmptyQueues(BoatState& b) {
  b.helmQueue.clear();
  b.trimQueue.clear();
}

// Ctrl-D: the next way of play, announced on the markers line's row.
void SwitchPlayMode(Game& g) {
  RaceState& st = g.st;
  g.pc.MoveCursor(1, 1);
  st.playMode += 1;
  g.pc.Tone(50, 10);
  if (st.playMode > 2) st.playMode = 0;
  ShowRace(g);
  g.pc.PrintText("OPERATION TYPE ");
  g.pc.PrintNumber(st.playMode + 1);
  g.pc.PrintText(" ");
  EmptyQueues(st.boats[1]);
  EmptyQueues(st.boats[2]);
  PauseThenShowMarkersLine(g);
}

// Queues the command at `position` for yacht `b`; a full queue drops it silently.
void QueueCommand(Game& g, int b, int position) {
  BoatState& boat = g.st.boats[b];
  const char letter = kCommandLetters[static_cast<std::size_t>(position - 1)];
  if (position <= kLastTrimPosition) {
    if (boat.trimQueue.size() < kQueueLimit) boat.trimQueue += letter;
  } else if (boat.helmQueue.size() < kQueueLimit) {
    boat.helmQueue += letter;
  }
}

// One player sails yacht 1. Escape empties its queues.
void TakeSoloKey(Game& g, const std::string& key) {
  if (key == kEscapeKey) {
    EmptyQueues(g.st.boats[1]);
    g.pc.Tone(2000, 10);
    return;
  }
  const int position = KeyPosition(key, kKeyMapSolo, kKeyMapSoloAlt);
  g.st.keyIndex = position;
  if (position > 0) QueueCommand(g, 1, position);
}

// Two players share the keyboard: the left-hand keys sail yacht 1, the right-hand keys
// yacht 2. Escape empties yacht 1's queues, Backspace yacht 2's.
void TakeTwoPlayerKey(Game& g, const std::string& key) {
  int position = KeyPosition(key, kKeyMapLeft, kKeyMapLeftAlt);
  int b = 1;
  if (position == 0) {
    position = KeyPosition(key, kKeyMapRight, kKeyMapRightAlt);
    b = 2;
  }
  g.st.keyIndex = position;
  if (position > 0) {
    QueueCommand(g, b, position);
  } else if (key == kEscapeKey) {
    EmptyQueues(g.st.boats[1]);
    g.pc.Tone(2000, 10);
  } else if (key == kBackspaceKey) {
    EmptyQueues(g.st.boats[2]);
    g.pc.Tone(2000, 5);
    g.pc.Tone(2000, 5);
  }
}

}  // namespace

void PollKeyboard(Game& g) {
  RaceState& st = g.st;
  std::string key;
  for (;;) {
    if (!g.pc.ReadKey(key)) return;
    st.keyText = key;
    if (key == kCtrlD) {
      SwitchPlayMode(g);
      continue;
    }
    const int mode = RoundToInt(st.playMode);
    // Watching the computer sail both yachts: one key is thrown away, the rest wait.
    if (mode == 1) return;
    if (mode == 2) {
      TakeTwoPlayerKey(g, key);
    } else {
      TakeSoloKey(g, key);
    }
  }
}

void ShowMarkersLine(Game& g) {
  RaceState& st = g.st;
  g.pc.MoveCursor(1, 1);
  std::string& line = st.lineText;
  line.assign("  MARKERS  :  ").append(st.boats[1].boatName).append(" =            ");
  line.append(st.boats[2].boatName).append(" =   ");
  if (line.size() < 61) line.resize(61, ' ');
  g.pc.PrintText(line);
  g.pc.PrintNewLine();
  for (st.boat = 1; st.boat <= 2; st.boat += 1) ShowMarkerCount(g);
  st.boat = st.loopBoat;
}

void PauseThenShowMarkersLine(Game& g) {
  // Long enough to read what was written over the markers line.
  g.pc.BusyWait(10000);
  ShowMarkersLine(g);
}

void ShowMarkerCount(Game& g) {
  RaceState& st = g.st;
  g.pc.MoveCursor(1, 21 * st.B() + 9);
  const float legStatus = st.Current().legStatus;
  if (IsEarlyStart(legStatus)) {
    g.pc.PrintText("re-start");
  } else if (IsBeforeStart(legStatus)) {
    g.pc.PrintText("        ");
  } else {
    // The leg digit less one: the legs already sailed.
    g.pc.PrintText(NumberText(static_cast<float>(MarksRounded(legStatus))) + " ");
  }
}

void FlushKeys(Game& g) {
  g.pc.FlushKeyboardBuffer();
  g.st.keyText.clear();
}

}  // namespace kelvane
