/*
 * Builds the help tables by joining the command letters, their descriptions and the six key maps,
 * which all share one index. Changing a key in a map therefore changes the help too, while the
 * special keys are listed by hand.
 */
#include "screen/key_legend.h"

#include <array>

#include "screen/keyboard_commands.h"

namespace kelvane {

namespace {

// Must stay in command-letter order: entry 0 describes 'M', entry 5 describes '0' and entry 15
// describes '<'.
const std::array<const char*, 18> kMeanings = {
    "mainsail up, or all sails down", "jib up or down",
    "spinnaker up or down",           "sails one step tighter",
    "sails one step looser",          "sail tension 0 degrees",
    "sail tension 10 degrees",        "sail tension 20 degrees",
    "sail tension 30 degrees",        "sail tension 40 degrees",
    "sail tension 50 degrees",        "sail tension 60 degrees",
    "sail tension 70 degrees",        "sail tension 80 degrees",
    "sail tension 90 degrees",        "rudder one step to the left",
    "rudder one step to the right",   "rudder straight",
};

// Positions 16..18 of a key map are rudder commands.
constexpr std::size_t kFirstRudderPosition = 15;

}  // namespace

std::vector<CommandKeys> CommandKeyTable() {
  std::vector<CommandKeys> table;
  for (std::size_t i = 0; i < kCommandLetters.size(); ++i) {
    // The index counts from 0, so 14 ('9') is still a sail command and 15 ('<') the first rudder
    // command.
    table.push_back(CommandKeys{kCommandLetters[i], kMeanings[i], i >= kFirstRudderPosition,
                                kKeyMapSolo[i], kKeyMapSoloAlt[i], kKeyMapLeft[i],
                                kKeyMapLeftAlt[i], kKeyMapRight[i], kKeyMapRightAlt[i]});
  }
  return table;
}

std::vector<SpecialKey> SpecialKeyTable() {
  return {
      {"Ctrl+D", "next way of play (one player, watch, two players)"},
      {"Escape", "forget the keys typed ahead (boat 1)"},
      {"Backspace", "forget the keys typed ahead (boat 2, two players)"},
  };
}

std::string KeyName(char key) {
  switch (key) {
    case ' ':
      return "Space";
    case '`':
      return "` (grave)";
    default:
      return std::string(1, key);
  }
}

}  // namespace kelvane
