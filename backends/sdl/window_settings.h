// What the window remembers between games: mute, full screen, the guide, the pace, its size and
// its position, as "name=value" lines of a small text file (window_settings_file.h keeps it).
// The file is the player's too: a damaged line is passed over with the others used, and when
// the window writes it again only the settings that changed are written, each over the line it
// came from, so comments and lines the window does not know stay as the player left them.
#pragma once

#include <string>
#include <vector>

namespace kelvane {

struct WindowSettings {
  bool muted = false;
  bool fullScreen = false;
  bool guide = true;   // the skipper's guide beside the picture (F2)
  double speed = 1.0;  // the chosen pace (F7 and F8), as --speed sets it
  int width = 0;       // 0: the default size
  int height = 0;
  bool placed = false;  // x and y hold a position
  int x = 0;
  int y = 0;
  bool operator==(const WindowSettings&) const = default;
};

struct ParsedWindowSettings {
  WindowSettings settings;  // the defaults where the text says nothing usable
  // One for each line passed over: "line 3: no setting \"fullscren\"".
  std::vector<std::string> problems;
};

// The settings in `text`. A line that is no "name=value" of a known name with a value in range
// is passed over (and so is half a size or half a position); a later line of a name wins.
ParsedWindowSettings ParseWindowSettings(const std::string& text);

// A whole file of these settings, as the window writes it when there is none.
std::string FormatWindowSettings(const WindowSettings& settings);

// `text` with the settings that differ between `before` (read from it) and `after` written
// over the lines they were read from (or over a damaged line of their name, or added at the
// end); every other line stays as it is. An empty `text` gives FormatWindowSettings(after).
std::string UpdatedWindowSettings(const std::string& text, const WindowSettings& before,
                                  const WindowSettings& after);

}  // namespace kelvane
