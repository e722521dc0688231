// The command line of the program: what a user or a test asks of one run.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/game.h"

namespace kelvane {

// A command line that cannot be obeyed; the message is one line naming what was wrong.
class CommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  // The key script as given: --keys files are read in, --type texts taken as they stand, in
  // the order given.
  std::string keyScript;
  GameAnswers answers;
  std::optional<int> maxPasses;
  std::optional<std::string> tracePath;
  std::optional<std::string> screenshotPath;
  std::optional<std::string> textDumpPath;
  std::optional<std::string> guideDumpPath;  // the skipper's guide as text at the end
  std::optional<std::string> wavPath;
  std::optional<std::string> recordPath;  // the game as a key script that replays it
  std::optional<std::string> replayPath;  // a recorded game to play again (its keys in keyScript)
  std::optional<std::string> dataDir;
  std::optional<std::string> chartPath;      // the race chart, .png, .svg or .pdf
  std::optional<std::string> fromTracePath;  // draw the chart of this trace instead of playing
  double speed = 1.0;
  // A networked match: --host [ADDRESS:]PORT or --join ADDRESS:PORT, as given, and the
  // host's --net-delay.
  std::optional<std::string> hostAt;
  std::optional<std::string> joinAt;
  std::optional<int> netDelay;
  bool speedGiven = false;  // --speed was given: in a window it overrides the pace kept there
};

// Reads argv[1..argc-1]. Throws CommandLineError.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// What --help prints.
std::string UsageText();

// What --version prints: the program's name and version, one line.
std::string VersionText();

}  // namespace kelvane
