// Where the window's settings are kept, and how the file is read and written again: read only
// when it is a plain file, written through a symbolic link to the file it names, beside it
// first and then renamed over it, so a crash never leaves half a file.
#pragma once

#include <string>

#include "backends/sdl/window_settings.h"

namespace kelvane {

// $XDG_CONFIG_HOME/kelvane/window.conf (an absolute XDG_CONFIG_HOME only), else
// $HOME/.config/kelvane/window.conf; "" when neither is known.
std::string WindowSettingsPath();

// The settings file as the window found it.
struct WindowSettingsFile {
  WindowSettings settings;  // the defaults where it says nothing usable
  std::string text;         // as read ("" when there was none)
  // False for what is no plain file or too long to be a settings file: it is left alone.
  bool writable = true;
};

// The settings stored at `path` (none: the defaults, quietly). Each line passed over is named
// on standard error with the file and its line; what is no plain file is passed over whole.
WindowSettingsFile LoadWindowSettings(const std::string& path);

// Stores `settings` at `path` over `file` (what LoadWindowSettings found there), changing only
// the lines of the settings that differ, and `file` with them. Nothing is written when none
// differs. The folder of the file, and the one above it, are made when missing, never a folder
// further up (a home folder that does not exist is not created). False, with one line on
// standard error, when it fails.
bool SaveWindowSettings(const std::string& path, WindowSettingsFile& file,
                        const WindowSettings& settings);

}  // namespace kelvane
