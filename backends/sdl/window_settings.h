// What the window remembers between games: mute, full screen, the guide, its size and its
// position, in a small text file of "name=value" lines under the user's configuration folder.
#pragma once

#include <optional>
#include <string>

namespace kelvane {

struct WindowSettings {
  bool muted = false;
  bool fullScreen = false;
  bool guide = true;  // the skipper's guide beside the picture (F2)
  int width = 0;      // 0: the default size
  int height = 0;
  bool placed = false;  // x and y hold a position
  int x = 0;
  int y = 0;
  bool operator==(const WindowSettings&) const = default;
};

// The settings in `text`, or nothing when a line is not one of the known names with a
// value in range (the whole file is then ignored).
std::optional<WindowSettings> ParseWindowSettings(const std::string& text);
std::string FormatWindowSettings(const WindowSettings& settings);

// $XDG_CONFIG_HOME/kelvane/window.conf (an absolute XDG_CONFIG_HOME only), else
// $HOME/.config/kelvane/window.conf; "" when neither is known.
std::string WindowSettingsPath();

// The settings stored at `path`; the defaults when there are none. A damaged file is ignored
// with one line on standard error.
WindowSettings LoadWindowSettings(const std::string& path);

// Stores the settings at `path`: written to a file beside it, then renamed over it, so a
// crash never leaves half a file. False (and one line on standard error) when it fails.
bool SaveWindowSettings(const std::string& path, const WindowSettings& settings);

}  // namespace kelvane
