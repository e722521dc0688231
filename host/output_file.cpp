#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <streambuf>
#include <vector>

namespace kelvane {

namespace {

// More links than this in a row are a loop, as the system counts them.
constexpr int kMostLinks = 40;

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The number of the program's own open stream that `path` names (/dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N), or -1. Such a stream is written where it stands, never opened
// anew: a new opening would start at its beginning, over what was written before or after.
int OwnStreamOf(const std::string& path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  std::string number;
  const std::string folders[] = {"/dev/fd/", "/proc/self/fd/",
                                 "/proc/" + std::to_string(getpid()) + "/fd/"};
  for (const std::string& folder : folders) {
    if (StartsWith(path, folder)) number = path.substr(folder.size());
  }
  if (number.empty() || number.size() > 9) return -1;
  for (const char c : number) {
    if (c < '0' || c > '9') return -1;
  }
  return std::stoi(number);
}

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

}  // namespace

std::string FileErrorReason(int error) {
  switch (error) {
    case ENOENT:
      return "no such file or folder";
    case ENOTDIR:
      return "a part of its path is not a folder";
    case EACCES:
    case EPERM:
      return "permission denied";
    case ENOSPC:
    case EDQUOT:
      return "no space left on the device";
    case EISDIR:
      return "it is a directory";
    case EROFS:
      return "the file system is read-only";
    case ENAMETOOLONG:
      return "its name is too long";
    case ELOOP:
      return "too many symbolic links";
    case EFBIG:
      return "the file would be too large";
    case EBADF:
      return "no such stream is open";
    case EPIPE:
      return "nothing reads the other end of the pipe";
    case ENXIO:
      return "no device takes it";
    default: {
      std::string text = std::strerror(error);
      if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      return text;
    }
  }
}

std::string CannotWrite(const std::string& path, int error) {
  // A file being made is missing only when its folder is.
  return "cannot write " + path + ": " +
         (error == ENOENT ? "no such folder" : FileErrorReason(error));
}

std::string PartPathOf(const std::string& path) {
  return path + ".part";
}

// What is written, held until it fills or is flushed, then handed to the file descriptor.
// The first failure is kept, and every write after it fails.
class OutputFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(int fd) : fd_(fd), space_(kSize) { Reset(); }
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n > epptr() - pptr()) {
      if (!Drain()) return 0;
      // Too much for the buffer: straight to the file.
      if (n >= static_cast<std::streamsize>(kSize)) return WriteAll(s, n) ? n : 0;
    }
    std::memcpy(pptr(), s, static_cast<std::size_t>(n));
    pbump(static_cast<int>(n));
    return n;
  }

 private:
  static constexpr std::size_t kSize = 8192;

  void Reset() { setp(space_.data(), space_.data() + space_.size()); }
  bool Drain() {
    const std::streamsize held = pptr() - pbase();
    Reset();
    return WriteAll(space_.data(), held);
  }
  bool WriteAll(const char* s, std::streamsize n) {
    if (error_ != 0) return false;
    while (n > 0) {
      const ssize_t written = write(fd_, s, static_cast<std::size_t>(n));
      if (written < 0) {
        if (errno == EINTR) continue;
        error_ = errno;
        return false;
      }
      if (written == 0) {
        error_ = EIO;
        return false;
      }
      s += written;
      n -= written;
    }
    return true;
  }

  int fd_;
  std::vector<char> space_;
  int error_ = 0;
};

OutputFile::OutputFile(const std::string& path) : OutputFile(path, false) {}

void OutputFile::Check(const std::string& path) {
  OutputFile(path, true).Discard();
}

OutputFile::OutputFile(const std::string& path, bool onlyCheck) : path_(path) {
  if (path.empty()) throw OutputError("cannot write a file with an empty name");
  auto fail = [&](int error) { throw OutputError(CannotWrite(path_, error)); };
  // Follows the links to the file they name, or to the name still to be made.
  std::string target = path;
  bool exists = false;
  mode_t mode = 0;
  int stream = OwnStreamOf(path);
  for (int links = 0; stream < 0; ++links) {
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0) {
      if (errno != ENOENT) fail(errno);
      break;
    }
    if (S_ISLNK(st.st_mode)) {
      if (links == kMostLinks) fail(ELOOP);
      std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
      const ssize_t size = readlink(target.c_str(), text.data(), text.size());
      if (size < 0) fail(errno);
      const std::string to(text.data(), static_cast<std::size_t>(size));
      stream = OwnStreamOf(to);
      // A stream of the system's own (a pipe, a socket) or of another process.
      if (stream < 0 && (StartsWith(to, "/proc/") || StartsWith(target, "/proc/"))) {
        direct_ = true;
        break;
      }
      target = to[0] == '/' ? to : ParentOf(target) + to;
      continue;
    }
    if (S_ISDIR(st.st_mode)) fail(EISDIR);
    if (!S_ISREG(st.st_mode)) {
      direct_ = true;  // a device, a pipe
      break;
    }
    exists = true;
    mode = st.st_mode;
    break;
  }
  if (stream >= 0) {
    direct_ = true;
    writePath_ = path;
    if (fcntl(stream, F_GETFL) < 0) fail(errno);
    if (onlyCheck) {
      ended_ = true;
      return;
    }
    // Where the system keeps the program's streams apart from its files (as under node), the
    // name is opened as it stands.
    fd_ = fcntl(stream, F_DUPFD_CLOEXEC, 3);
  }
  if (direct_ && fd_ < 0) {
    writePath_ = path;
    if (onlyCheck) {
      if (access(path.c_str(), W_OK) != 0) fail(errno);
      ended_ = true;
      return;
    }
    // A pipe's reader may not be there yet: the opening waits for it.
    do {
      fd_ = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) fail(errno);
  } else if (!direct_) {
    // The file a user protected from writing stays protected.
    if (exists && access(target.c_str(), W_OK) != 0) fail(errno);
    target_ = target;
    writePath_ = PartPathOf(target);
    // A NAME.part left by a run that was killed is the program's own: it is replaced.
    struct stat st {};
    if (lstat(writePath_.c_str(), &st) == 0) {
      if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        throw OutputError("cannot write " + path_ + ": " + writePath_ +
                          " is in the way and is no file of the program's own");
      }
      if (unlink(writePath_.c_str()) != 0) fail(errno);
    }
    fd_ = open(writePath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) fail(errno);
    // The file keeps the permissions it had.
    if (exists) (void)fchmod(fd_, mode & 07777);
  }
  buffer_ = std::make_unique<Buffer>(fd_);
  stream_ = std::make_unique<std::ostream>(buffer_.get());
}

OutputFile::~OutputFile() {
  if (!ended_) Discard();
}

std::ostream& OutputFile::Stream() {
  return *stream_;
}

std::optional<std::string> OutputFile::Failure() const {
  if (buffer_->Error() != 0) return CannotWrite(path_, buffer_->Error());
  return std::nullopt;
}

void OutputFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

std::optional<std::string> OutputFile::Commit() {
  if (ended_) return Failure();
  stream_->flush();
  std::optional<std::string> failure = Failure();
  if (!failure && !direct_) {
    // Whole on the disk before it takes the old file's place: a full disk may say so only
    // here.
    if (fsync(fd_) != 0 && errno != EINVAL) failure = CannotWrite(path_, errno);
    const int closed = close(fd_);
    fd_ = -1;
    if (!failure && closed != 0) failure = CannotWrite(path_, errno);
    if (!failure && rename(writePath_.c_str(), target_.c_str()) != 0) {
      failure = CannotWrite(path_, errno);
    }
  }
  if (failure) {
    Discard();
    return failure;
  }
  Close();
  ended_ = true;
  return std::nullopt;
}

void OutputFile::Discard() {
  if (ended_) return;
  ended_ = true;
  Close();
  if (!direct_) unlink(writePath_.c_str());
}

}  // namespace kelvane
