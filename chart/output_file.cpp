#include "chart/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "chart/chart_error.h"
#include "chart/error_reason.h"

namespace kelvane::chart {

namespace {

namespace fs = std::filesystem;

// The temporary file being written, removed by a signal that ends the program: a fixed
// buffer, as a signal handler may use no other.
char gTemporary[4096];

extern "C" void RemoveTemporaryAndStop(int signal) {
  if (gTemporary[0] != '\0') unlink(gTemporary);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void RemoveOnSignals(const std::string& path) {
  if (path.size() >= sizeof gTemporary) return;
  std::memcpy(gTemporary, path.c_str(), path.size() + 1);
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction now {};
    if (sigaction(s, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
    std::signal(s, RemoveTemporaryAndStop);
  }
}

void KeepOnSignals() {
  gTemporary[0] = '\0';
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path), target_(path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) Fail(EISDIR);
    if (!S_ISREG(st.st_mode)) {
      // A device or a pipe: written to, never replaced.
      fd_ = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      if (fd_ < 0) Fail(errno);
      return;
    }
    // A link to a file: the file it leads to is replaced, the link kept.
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (!ec) target_ = real.string();
  }
  const fs::path target(target_);
  const fs::path folder = target.parent_path();
  // The name is put together by appending: GCC 12 takes "." + a temporary string for an
  // overlapping copy (-Wrestrict) in optimised builds.
  std::string name = ".";
  name += target.filename().string();
  name += ".XXXXXX";
  temporary_ = (folder / name).string();
  fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    temporary_.clear();
    std::error_code ec;
    if (error == ENOENT && !fs::exists(folder.empty() ? "." : folder, ec)) {
      throw ChartError("cannot write " + path_ + ": no such folder " + folder.string());
    }
    Fail(error);
  }
  RemoveOnSignals(temporary_);
  // The mode a new file is given, or the one of the file replaced.
  mode_t mode = 0;
  if (stat(target_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd_, mode);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    KeepOnSignals();
  }
}

bool OutputFile::Write(const void* data, std::size_t size) {
  if (error_ != 0) return false;
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd_, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void OutputFile::Commit() {
  if (error_ != 0) Fail(error_);
  // Every byte on the disc before the name is given to it.
  if (!temporary_.empty() && fsync(fd_) != 0 && errno != EINVAL) Fail(errno);
  const int closed = close(fd_);
  fd_ = -1;
  if (closed != 0 && errno != EINTR) Fail(errno);
  if (temporary_.empty()) return;
  if (rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
  temporary_.clear();
  KeepOnSignals();
}

void OutputFile::Fail(int error) const {
  throw ChartError("cannot write " + path_ + ": " + ErrorReason(error));
}

}  // namespace kelvane::chart
