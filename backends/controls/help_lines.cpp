/*
 * Builds the help as plain text lines whose columns are aligned by padding with spaces, for a
 * local game, a networked match or a replay. The first two take their command keys from
 * CommandKeyTable, so those rows follow the table, while the window's keys are written out here.
 * Pad and Keys do the formatting for them, and each call builds its list afresh.
 */
#include "backends/controls/help_lines.h"

#include <algorithm>
#include <cstddef>

#include "screen/key_legend.h"

namespace kelvane {

namespace {

// Text already at or over the width comes back whole, with no space added, so a column must be
// wider than its longest entry to stay apart from the next.
std::string Pad(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

const char kGuideKeyMeaning[] = "the skipper's guide, shown and hidden";

// A command whose two keys are the same shows it once; otherwise both appear with a space between,
// three characters in all.
std::string Keys(char key, char alt) {
  return key == alt ? std::string(1, key) : std::string(1, key) + " " + std::string(1, alt);
}

}  // namespace

std::vector<std::string> HelpLines(int playMode, bool guideKey) {
  // Modes 0 and 2 show one set of keys each; 1 and any other value make both flags true and show
  // all three columns.
  const bool solo = playMode != 2;
  const bool pair = playMode != 0;
  std::vector<std::string> lines;
  switch (playMode) {
    case 0:
      lines.push_back("KEYS - ONE PLAYER (BOAT 1)");
      break;
    case 2:
      lines.push_back("KEYS - TWO PLAYERS");
      break;
    case 1:
      lines.push_back("KEYS - THE COMPUTER SAILS BOTH (CTRL+D TO TAKE THE HELM)");
      break;
    default:
      lines.push_back("KEYS OF THE RACE");
      break;
  }
  lines.push_back("");
  // With all three columns, the one-player keys begin at character 31, Boat 1 at 40 and Boat 2 at
  // 49, counted from 0. Without the one-player column the boats move left to 31 and 40.
  constexpr std::size_t kMeaning = 31;
  constexpr std::size_t kColumn = 9;
  std::string head = Pad("", kMeaning);
  if (solo) head += Pad("1 player", kColumn);
  if (pair) head += Pad("Boat 1", kColumn) + "Boat 2";
  lines.push_back(head);
  for (const CommandKeys& c : CommandKeyTable()) {
    std::string line = Pad(c.meaning, kMeaning);
    if (solo) line += Pad(Keys(c.solo, c.soloAlt), kColumn);
    if (pair) line += Pad(Keys(c.left, c.leftAlt), kColumn) + Keys(c.right, c.rightAlt);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  lines.push_back("");
  for (const SpecialKey& k : SpecialKeyTable()) {
    // Left out only in mode 0, the one mode without the two boats' columns.
    if (!pair && k.key == "Backspace") continue;
    lines.push_back(Pad(k.key, 18) + k.meaning);
  }
  lines.push_back("");
  lines.push_back(Pad("F1", 18) + "this help (F1 again closes it)");
  if (guideKey) lines.push_back(Pad("F2", 18) + kGuideKeyMeaning);
  lines.push_back(Pad("F7 and F8", 18) + "slower and faster pace");
  lines.push_back(Pad("Pause or F9", 18) + "pause, and go on again");
  lines.push_back(Pad("F10 held", 18) + "fast forward");
  lines.push_back(Pad("F11 or Alt+Enter", 18) + "full screen");
  lines.push_back(Pad("F12", 18) + "sound off and on");
  return lines;
}

std::vector<std::string> MatchHelpLines(int seat, bool guideKey) {
  // Any seat other than 1 gets the guest's wording.
  const bool host = seat == 1;
  std::vector<std::string> lines;
  lines.push_back(host ? "KEYS - RACING A FRIEND: YOU SAIL AUSTRALIA II (BOAT 1)"
                       : "KEYS - RACING A FRIEND: YOU SAIL LIBERTY (BOAT 2)");
  lines.push_back("");
  constexpr std::size_t kMeaning = 31;
  lines.push_back(Pad("", kMeaning) + "Your yacht");
  for (const CommandKeys& c : CommandKeyTable()) {
    // Both seats list the solo keys, not the left and right ones that HelpLines gives the two
    // boats.
    std::string line = Pad(c.meaning, kMeaning) + Keys(c.solo, c.soloAlt);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  lines.push_back("");
  lines.push_back(Pad("Escape", 18) + "forget the keys typed ahead for your yacht");
  lines.push_back(Pad("Ctrl+D", 18) + "not in a match: it stays two players");
  lines.push_back("A key acts a race pass after it is typed.");
  lines.push_back(host ? "You answer the questions; at RACE AGAIN, both of you."
                       : "Your friend answers the questions; at RACE AGAIN, both of you.");
  lines.push_back("");
  lines.push_back(Pad("F1", 18) + "this help (F1 again closes it)");
  if (guideKey) lines.push_back(Pad("F2", 18) + kGuideKeyMeaning);
  if (host) {
    lines.push_back(Pad("F7 and F8", 18) + "slower and faster pace (both games)");
  } else {
    lines.push_back(Pad("F7 and F8", 18) + "(the host sets the pace)");
  }
  lines.push_back(Pad("Pause or F9", 18) + "pause both games, and go on again");
  // The guest gets no such line, since FrontEnd::TellMatch turns a guest's fast forward off again.
  if (host) lines.push_back(Pad("F10 held", 18) + "fast forward (both games)");
  lines.push_back(Pad("F11 or Alt+Enter", 18) + "full screen");
  lines.push_back(Pad("F12", 18) + "sound off and on");
  return lines;
}

std::vector<std::string> ReplayHelpLines(bool guideKey) {
  std::vector<std::string> lines = {
      "KEYS OF A REPLAY",
      "",
      "The recording types every key of the game.",
      "",
      "Space or F9       pause, and go on again",
      "Right             one race pass while paused",
      "+ and - (F8, F7)  faster and slower",
      "F10 held          fast forward",
      "Esc               quit",
      "",
      "F1                this help (F1 again closes it)",
      "F11 or Alt+Enter  full screen",
      "F12               sound off and on",
      "",
      "When the recording is used up, any key quits.",
  };
  if (guideKey) {
    // The space after F1 in the prefix keeps the F11 line from matching. The search relies on the
    // F1 line being in the list above, because the insertion goes one place past what it finds.
    const auto f1 = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.rfind("F1 ", 0) == 0; });
    // Padding to 18 matches the spacing typed into the lines above.
    lines.insert(f1 + 1, Pad("F2", 18) + kGuideKeyMeaning);
  }
  return lines;
}

}  // namespace kelvane
