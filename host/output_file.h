// A file that a run writes for the user, written so that it never destroys the user's file.
//
// A plain file (or a name still to be made) is written as NAME.part beside it and renamed to
// NAME only when it is whole: a run that fails, or an output that cannot be written whole (a
// full disk), leaves the old file as it was; a run that crashes or is killed leaves what it had
// written as NAME.part. A symbolic link is written through: the file it names is replaced, the
// link stays. A device, a pipe and the program's own standard output or error (/dev/stdout,
// /dev/fd/N) are written directly, so /dev/null may take several outputs.
//
// An output is opened when the run starts, so that one that cannot be made is found before
// anything is done.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace kelvane {

// An output that cannot be made: the message is one line, "cannot write NAME: WHY".
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why a file cannot be written or read, as a message says it: "no such folder", "permission
// denied", "no space left on the device", "it is a directory"...
std::string FileErrorReason(int error);

// "cannot write NAME: WHY".
std::string CannotWrite(const std::string& path, int error);

class OutputFile {
 public:
  // Opens the output `path`; a plain file is written as `path` + ".part". Throws
  // OutputError when the output cannot be made: an empty name, no such folder, a folder in
  // its place, no permission, a name left there as NAME.part that is not a plain file...
  explicit OutputFile(const std::string& path);
  // Sees that the output `path` can be made, as the constructor does, and leaves nothing made:
  // for an output to be opened later (a pipe is not opened, since its reader would see its
  // end).
  static void Check(const std::string& path);
  // An output neither committed nor discarded is discarded.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The name the output was given.
  const std::string& Path() const { return path_; }
  // Whether it is written directly (a device, a pipe, standard output) rather than as a
  // NAME.part put in place.
  bool Direct() const { return direct_; }
  // The file being written, for a writer that opens it by its name (a program run for it):
  // NAME.part, or the name itself when written directly.
  const std::string& WritePath() const { return writePath_; }

  // Where to write. What is written reaches the file as the buffer fills and at each flush.
  std::ostream& Stream();
  // The first failure to write, as "cannot write NAME: WHY"; nothing while every write went
  // through.
  std::optional<std::string> Failure() const;

  // Ends the output: flushes it and, for a plain file, puts it in place once the disk holds
  // it whole. Nothing when that was done; else the line that says why not, and the old file
  // stays as it was (NAME.part removed).
  std::optional<std::string> Commit();
  // Ends the output without putting it in place: the old file stays as it was and NAME.part
  // is removed.
  void Discard();

 private:
  class Buffer;

  OutputFile(const std::string& path, bool onlyCheck);

  void Close();

  std::string path_;
  std::string target_;  // the file replaced: `path_`, every symbolic link followed
  std::string writePath_;
  bool direct_ = false;
  bool ended_ = false;
  int fd_ = -1;
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
};

// The NAME.part that an output of `path` is written as (`path` taken as it is, its links not
// followed): what the program may replace of its own beside the user's files.
std::string PartPathOf(const std::string& path);

}  // namespace kelvane
