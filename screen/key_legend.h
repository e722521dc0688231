// What each command key does, read from the key maps the race uses, so that every help
// screen, page and printed overlay names the keys the game really takes.
#pragma once

#include <string>
#include <vector>

namespace kelvane {

// One command of the 18, with its keys in each map (each key one character).
struct CommandKeys {
  char command;          // the command letter, "MJSTL0123456789<>H"
  std::string meaning;   // what it does, in a few words
  bool rudder;           // a rudder command (else a sail command)
  char solo, soloAlt;    // one player
  char left, leftAlt;    // two players, boat 1
  char right, rightAlt;  // two players, boat 2
};

// The 18 commands in key-map order.
std::vector<CommandKeys> CommandKeyTable();

// The keys that are no command, as a key name and what it does.
struct SpecialKey {
  std::string key;  // "Ctrl+D", "Escape", "Backspace"
  std::string meaning;
};
std::vector<SpecialKey> SpecialKeyTable();

// A printable name of a key character: the character itself, "Space" or "` (grave)"...
std::string KeyName(char key);

}  // namespace kelvane
