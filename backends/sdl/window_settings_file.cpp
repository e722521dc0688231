#include "backends/sdl/window_settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "host/printable_text.h"

namespace kelvane {

namespace {

constexpr std::size_t kMaxFileBytes = 4096;
constexpr std::size_t kMostProblemsTold = 3;
constexpr int kMostLinks = 40;  // as the system follows them

void Warn(const std::string& message) {
  std::cerr << "kelvane: " << message << std::endl;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The file `path` names once every symbolic link on the way is followed (the link itself
// stays); `path` itself when it is no link. Sets `why` when a link cannot be read.
std::string FileBehindLinks(std::string path, std::string& why) {
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
      why = n < 0 ? std::strerror(errno) : "a link that changed while read";
      return "";
    }
    const std::string to(target.data(), static_cast<std::size_t>(n));
    path = !to.empty() && to[0] == '/' ? to : FolderOf(path) + "/" + to;
  }
  why = std::strerror(ELOOP);
  return "";
}

// Makes the folder of `file` and the one above it when they are missing; never a folder above
// those. Sets `why` when it cannot.
bool MakeFolders(const std::string& file, std::string& why) {
  const std::string folder = FolderOf(file);
  if (IsFolder(folder)) return true;
  const std::string above = FolderOf(folder);
  if (!IsFolder(above) && !IsFolder(FolderOf(above))) {
    why = PrintableText(FolderOf(above)) + " does not exist";
    return false;
  }
  for (const std::string& f : {above, folder}) {
    if (mkdir(f.c_str(), 0700) != 0 && errno != EEXIST) {
      why = PrintableText(f) + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// Writes `text` to a new file beside `file` and renames it over `file`, keeping the old file's
// permissions.
bool ReplaceFile(const std::string& file, const std::string& text, std::string& why) {
  std::string temp = file + ".XXXXXX";
  const int fd = mkstemp(temp.data());  // a new file of the user's own, never one that was there
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat old {};
  bool ok = stat(file.c_str(), &old) != 0 || fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) {
    why = errno == 0 ? "not written whole" : std::strerror(errno);
    std::remove(temp.c_str());
  }
  return ok;
}

}  // namespace

std::string WindowSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/kelvane/window.conf";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/kelvane/window.conf";
  return "";
}

WindowSettingsFile LoadWindowSettings(const std::string& path) {
  WindowSettingsFile file;
  if (path.empty()) return file;
  const std::string shown = PrintableText(path);
  // Opened without waiting, and read only when it is a plain file: a pipe or a device there
  // would hold the window back for ever.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return file;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    Warn("ignoring the window settings in " + shown + ": not a plain file");
    file.writable = false;
    return file;
  }
  std::string text(kMaxFileBytes + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  text.resize(got);
  if (text.size() > kMaxFileBytes) {
    Warn("ignoring the window settings in " + shown + ": longer than " +
         std::to_string(kMaxFileBytes) + " bytes");
    file.writable = false;
    return file;
  }
  const ParsedWindowSettings parsed = ParseWindowSettings(text);
  for (std::size_t i = 0; i < parsed.problems.size() && i < kMostProblemsTold; ++i) {
    Warn("window settings " + shown + " " + parsed.problems[i] + "; passed over");
  }
  if (parsed.problems.size() > kMostProblemsTold) {
    Warn("window settings " + shown + ": " +
         std::to_string(parsed.problems.size() - kMostProblemsTold) +
         " more damaged lines passed over");
  }
  file.settings = parsed.settings;
  file.text = text;
  return file;
}

bool SaveWindowSettings(const std::string& path, WindowSettingsFile& file,
                        const WindowSettings& settings) {
  if (path.empty() || !file.writable) return false;
  if (settings == file.settings) return true;
  std::string why;
  const std::string target = FileBehindLinks(path, why);
  errno = 0;
  const bool ok =
      !target.empty() && (target != path || MakeFolders(target, why)) &&
      ReplaceFile(target, UpdatedWindowSettings(file.text, file.settings, settings), why);
  if (!ok) {
    Warn("cannot keep the window settings in " + PrintableText(path) + ": " + why);
    return false;
  }
  file.text = UpdatedWindowSettings(file.text, file.settings, settings);
  file.settings = settings;
  return true;
}

}  // namespace kelvane
