/*
 * Turns the window's remembered state into text and back, and keeps that text in one small file.
 * Loading runs from a bounded read through the parser and falls back to the defaults when a step
 * fails, so a caller never gets half-read settings. Saving formats the text, writes it to a
 * temporary file and renames that into place. The formatter and the parser must change together: a
 * name that is written but not parsed makes the next load drop the whole file.
 */
#include "backends/sdl/window_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

namespace kelvane {

namespace {

constexpr std::size_t kMaxFileBytes = 4096;
constexpr int kMinSize = 160;
constexpr int kMaxSize = 16384;
constexpr int kMaxPosition = 65536;

// The whole string must be the number: "12a" stops short of the end, an empty string or "+5" does
// not parse, and an overflow sets `ec`. With 160 to 16384, "640" gives 640 and "100" gives
// nothing.
std::optional<int> Number(const std::string& s, int low, int high) {
  int v = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || ptr != end || s.empty() || v < low || v > high) return std::nullopt;
  return v;
}

std::optional<bool> Flag(const std::string& s) {
  if (s == "0") return false;
  if (s == "1") return true;
  return std::nullopt;
}

void Warn(const std::string& message) {
  std::cerr << "kelvane: " << message << std::endl;
}

// Makes `dir` and its missing parents, private to the user.
bool MakeFolders(const std::string& dir) {
  // Each slash after the first character ends a part, and so does the end of the string: "/a/b"
  // makes "/a", then "/a/b". Parents come first because mkdir makes one level at a time.
  for (std::size_t at = 1; at <= dir.size(); ++at) {
    if (at != dir.size() && dir[at] != '/') continue;
    const std::string part = dir.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

std::optional<WindowSettings> ParseWindowSettings(const std::string& text) {
  WindowSettings s;
  // Zero is a valid coordinate, so separate flags record that x and y were given. A size needs
  // none, since a parsed width or height is at least 160.
  bool hasX = false;
  bool hasY = false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Lets a file with CRLF line ends parse like one with plain ones.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string name = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    std::optional<int> n;
    std::optional<bool> f;
    // The value is parsed inside the condition, so a known name with a bad value falls through to
    // the last branch and refuses the text, just as an unknown name does. A repeated name keeps
    // its last value.
    if (name == "muted" && (f = Flag(value))) {
      s.muted = *f;
    } else if (name == "fullscreen" && (f = Flag(value))) {
      s.fullScreen = *f;
    } else if (name == "guide" && (f = Flag(value))) {
      s.guide = *f;
    } else if (name == "width" && (n = Number(value, kMinSize, kMaxSize))) {
      s.width = *n;
    } else if (name == "height" && (n = Number(value, kMinSize, kMaxSize))) {
      s.height = *n;
    } else if (name == "x" && (n = Number(value, -kMaxPosition, kMaxPosition))) {
      s.x = *n;
      hasX = true;
    } else if (name == "y" && (n = Number(value, -kMaxPosition, kMaxPosition))) {
      s.y = *n;
      hasY = true;
    } else {
      return std::nullopt;
    }
  }
  // A size and a position are whole or not at all.
  if ((s.width == 0) != (s.height == 0) || hasX != hasY) return std::nullopt;
  s.placed = hasX;
  return s;
}

std::string FormatWindowSettings(const WindowSettings& s) {
  std::ostringstream out;
  out << "# The Kelvane window as it was last left.\n";
  out << "muted=" << (s.muted ? 1 : 0) << "\n";
  out << "fullscreen=" << (s.fullScreen ? 1 : 0) << "\n";
  out << "guide=" << (s.guide ? 1 : 0) << "\n";
  // An unset size is left out, because "width=0" is below the minimum and would be refused when
  // read back.
  if (s.width > 0 && s.height > 0) out << "width=" << s.width << "\nheight=" << s.height << "\n";
  if (s.placed) out << "x=" << s.x << "\ny=" << s.y << "\n";
  return out.str();
}

std::string WindowSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // An empty variable fails the test for a leading slash too, and HOME is tried next.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/kelvane/window.conf";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/kelvane/window.conf";
  return "";
}

WindowSettings LoadWindowSettings(const std::string& path) {
  if (path.empty()) return {};
  // Opened without waiting, and read only when it is a plain file: a pipe or a device there
  // would hold the window back for ever.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    Warn("ignoring the window settings in " + path + ": not a plain file");
    return {};
  }
  // One byte more than the limit, so that a file that is too long shows itself: 4097 bytes read
  // means over 4096.
  std::string text(kMaxFileBytes + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    // A signal can interrupt the read before any byte arrives; it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  text.resize(got);
  std::optional<WindowSettings> s;
  // Text over the limit leaves `s` empty and so takes the same path as text that does not parse.
  if (text.size() <= kMaxFileBytes) s = ParseWindowSettings(text);
  if (!s) {
    Warn("ignoring the damaged window settings in " + path);
    return {};
  }
  return *s;
}

bool SaveWindowSettings(const std::string& path, const WindowSettings& settings) {
  if (path.empty()) return false;
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) {
    Warn("cannot keep the window settings in " + path + ": " + std::strerror(errno));
    return false;
  }
  // In the same folder as the target, because rename cannot cross file systems. mkstemp replaces
  // the six X's in place, so `temp` then holds the real name.
  std::string temp = path + ".XXXXXX";
  const std::string text = FormatWindowSettings(settings);
  const int fd = mkstemp(temp.data());  // a new file of the user's own, never one that was there
  bool ok = fd >= 0;
  if (ok) {
    ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The call stands before `&& ok` so that it runs even after a failed write; the same order
    // below makes sure the descriptor is closed. Syncing comes before the rename, so the new name
    // does not get ahead of its data.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  }
  if (!ok) {
    Warn("cannot keep the window settings in " + path + ": " + std::strerror(errno));
    if (fd >= 0) std::remove(temp.c_str());
  }
  return ok;
}

}  // namespace kelvane
