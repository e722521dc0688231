/*
 * Lays out the caps of a US keyboard and finds which boat and command a character serves by
 * searching the columns of CommandKeyTable. The one-player and two-player lookups differ in the
 * list of columns they hand to Find, and the order of that list decides which use wins. The
 * lookups that take a cap go through CapUse to the same searches. KeyTableMarkdown reads that
 * table too, so the overlay and the README follow the same key maps.
 */
#include "desktop/key_overlay.h"

#include <cctype>

#include "screen/key_legend.h"

namespace kelvane {

namespace {

// Characters typed by the main rows' keys, without and with Shift.
struct Row {
  double x;  // where the first character key starts
  const char* plain;
  const char* shifted;
};

std::vector<KeyCap> BuildKeyboard() {
  std::vector<KeyCap> keys;
  auto add = [&](std::string label, char plain, char shifted, double x, double y, double w) {
    keys.push_back(KeyCap{std::move(label), plain, shifted, x, y, w});
  };
  // Function row, a little apart from the rest.
  add("Esc", 27, 27, 0, 0, 1);
  for (int f = 1; f <= 12; ++f) {
    // The integer division adds half a key after F4 and after F8: F4 is at 5, F5 at 6.5 and F12 at
    // 14, ending at 15 like the rows below.
    const double x = 2 + (f - 1) + ((f - 1) / 4) * 0.5;
    std::string label = "F";
    label += std::to_string(f);
    add(label, 0, 0, x, 0, 1);
  }
  // The two strings of a row are read by the same index, so they must have the same length and
  // order.
  const Row rows[] = {
      {0, "`1234567890-=", "~!@#$%^&*()_+"},
      {1.5, "qwertyuiop[]\\", "QWERTYUIOP{}|"},
      {1.75, "asdfghjkl;'", "ASDFGHJKL:\""},
      {2.25, "zxcvbnm,./", "ZXCVBNM<>?"},
  };
  for (int r = 0; r < 4; ++r) {
    const double y = 1.5 + r;
    const std::string plain = rows[r].plain;
    const std::string shifted = rows[r].shifted;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      const char p = plain[i];
      std::string label = std::isalpha(static_cast<unsigned char>(p))
                              ? std::string(1, static_cast<char>(std::toupper(p)))
                              : std::string(1, p);
      // The backslash key is wider than the others of its row.
      const double w = (r == 1 && p == '\\') ? 1.5 : 1;
      add(label, p, shifted[i], rows[r].x + static_cast<double>(i), y, w);
    }
  }
  add("Backspace", 8, 8, 13, 1.5, 2);
  // Caps with 0 for both characters are on the board but have no use in the race.
  add("Tab", 0, 0, 0, 2.5, 1.5);
  add("Caps Lock", 0, 0, 0, 3.5, 1.75);
  add("Enter", 0, 0, 12.75, 3.5, 2.25);
  add("Shift", 0, 0, 0, 4.5, 2.25);
  add("Shift", 0, 0, 12.25, 4.5, 2.75);
  add("Ctrl", 0, 0, 0, 5.5, 1.5);
  add("Alt", 0, 0, 2.5, 5.5, 1.5);
  add("", ' ', ' ', 4, 5.5, 7);
  add("Alt", 0, 0, 11, 5.5, 1.5);
  add("Ctrl", 0, 0, 13.5, 5.5, 1.5);
  return keys;
}

// The first of the maps, in order, that holds the key.
KeyUse Find(char key, const std::vector<std::pair<int, char CommandKeys::*>>& maps) {
  // Caps such as Tab pass 0 here; it must not match a column entry that is 0.
  if (key == 0) return {};
  const std::vector<CommandKeys> table = CommandKeyTable();
  // One column is searched to its end before the next, so an earlier column wins even when its
  // match is in a later row.
  for (const auto& [boat, column] : maps) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (table[i].*column == key) {
        return KeyUse{boat, table[i].command, static_cast<int>(i) + 1};
      }
    }
  }
  // Boat 0 tells the caller that the key is no command; CapUse relies on it to try the shifted
  // character.
  return {};
}

KeyUse CapUse(const KeyCap& cap, KeyUse (*use)(char)) {
  const KeyUse plain = use(cap.plain);
  return plain.boat != 0 ? plain : use(cap.shifted);
}

// The keys of one map column for a command, as the cell of a table: "`M`", "`1` `!`".
std::string Cell(char key, char alt) {
  auto code = [](char c) {
    std::string text = "`";
    // A backtick inside Markdown code needs a double fence, with spaces to keep it apart.
    if (c == '`') return std::string("`` ` ``");
    text += c;
    text += '`';
    return text;
  };
  // Two cases of one letter are one key, so 'm' with 'M' gives a single upper-case entry.
  const bool sameKey = key == alt || (std::isalpha(static_cast<unsigned char>(key)) &&
                                      std::tolower(static_cast<unsigned char>(key)) ==
                                          std::tolower(static_cast<unsigned char>(alt)));
  if (sameKey) {
    return code(static_cast<char>(std::toupper(static_cast<unsigned char>(key))));
  }
  return code(key) + " " + code(alt);
}

}  // namespace

const std::vector<KeyCap>& UsKeyboard() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<KeyCap> keys = BuildKeyboard();
  return keys;
}

KeyUse OnePlayerUse(char key) {
  return Find(key, {{1, &CommandKeys::solo}, {1, &CommandKeys::soloAlt}});
}

KeyUse TwoPlayerUse(char key) {
  // PollKeyboard searches boat 1's two maps before boat 2's.
  return Find(key, {{1, &CommandKeys::left},
                    {1, &CommandKeys::leftAlt},
                    {2, &CommandKeys::right},
                    {2, &CommandKeys::rightAlt}});
}

KeyUse OnePlayerUse(const KeyCap& cap) {
  // CapUse's parameter type selects the overload that takes a char, not this one.
  return CapUse(cap, &OnePlayerUse);
}

KeyUse TwoPlayerUse(const KeyCap& cap) {
  return CapUse(cap, &TwoPlayerUse);
}

std::string ShortCommandName(char command) {
  switch (command) {
    case 'M':
      return "main";
    case 'J':
      return "jib";
    case 'S':
      return "spinn.";
    case 'T':
      return "tighter";
    case 'L':
      return "looser";
    case '<':
      return "left";
    case '>':
      return "right";
    case 'H':
      return "straight";
    default:
      // Zero has its own case because the digit rule below would give "00°"; there '4' becomes
      // "40°". The two bytes are the degree sign in UTF-8.
      if (command == '0') return "0\xC2\xB0";
      if (command >= '1' && command <= '9') return std::string(1, command) + "0\xC2\xB0";
      return std::string(1, command);
  }
}

std::string KeyTableMarkdown() {
  std::string out =
      "| Command | What it does | One player | Two players: boat 1 | Two players: boat 2 |\n"
      "|---|---|---|---|---|\n";
  for (const CommandKeys& c : CommandKeyTable()) {
    std::string name;
    // Escaped so that Markdown does not take the bracket for the start of a tag or its end.
    if (c.command == '<' || c.command == '>') name += '\\';
    name += c.command;
    out += "| " + name + " | " + c.meaning + " | " + Cell(c.solo, c.soloAlt) + " | " +
           Cell(c.left, c.leftAlt) + " | " + Cell(c.right, c.rightAlt) + " |\n";
  }
  // Ctrl+D serves whoever presses it, Escape is boat 1's and Backspace boat 2's.
  for (const SpecialKey& k : SpecialKeyTable()) {
    // The one-player column follows boat 1's, so Backspace is left blank there, and Escape is
    // blank only for boat 2.
    const bool forBoat1 = k.key != "Backspace";
    const bool forBoat2 = k.key != "Escape";
    out += "| | " + k.meaning + " | " + (forBoat1 ? k.key : "") + " | " + (forBoat1 ? k.key : "") +
           " | " + (forBoat2 ? k.key : "") + " |\n";
  }
  return out;
}

}  // namespace kelvane
