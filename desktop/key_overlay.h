// The keyboard overlay: which key of a US keyboard gives which command to which yacht, read
// from the race's key maps (screen/key_legend.h), and the README's key table built from it.
#pragma once

#include <string>
#include <vector>

namespace kelvane {

// One key cap of a US (ANSI) keyboard, in key widths from the top left of the board.
struct KeyCap {
  std::string label;  // what the cap says: "A", "Tab", "Backspace", "F1"
  char plain = 0;     // the character it types, 0 for a key that types none the game reads
  char shifted = 0;   // with Shift
  double x = 0, y = 0, width = 1;
};

// The keys of the board: a function row (Esc, F1..F12) above the five main rows.
const std::vector<KeyCap>& UsKeyboard();

// What a character does in the race, as PollKeyboard decides it.
struct KeyUse {
  int boat = 0;      // 1 or 2; 0 when the key is no command
  char command = 0;  // the command letter, "MJSTL0123456789<>H"
  int position = 0;  // 1..18 in the key maps
};

// One player: the key map of boat 1 and then its second map.
KeyUse OnePlayerUse(char key);
// Two players: boat 1's maps first, then boat 2's.
KeyUse TwoPlayerUse(char key);

// What a key cap does: its plain character's use, else its shifted character's.
KeyUse OnePlayerUse(const KeyCap& cap);
KeyUse TwoPlayerUse(const KeyCap& cap);

// A few words for a command on a key cap: "main", "jib", "40°", "left"...
std::string ShortCommandName(char command);

// The README's table of keys for one and two players, in Markdown.
std::string KeyTableMarkdown();

}  // namespace kelvane
