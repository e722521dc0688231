// A file written whole or not at all: written to a temporary file beside it, and renamed into
// place only once every byte is written, so that a full disc or a kill leaves the file that
// was there before (or none), never a file cut short. A path that names something other than
// a file (a device, a pipe) is written to as it is.
#pragma once

#include <cstddef>
#include <string>

namespace kelvane::chart {

class OutputFile {
 public:
  // Opens the temporary file; throws ChartError ("cannot write PATH: why").
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends `size` bytes; false once a write has failed (Commit then says why).
  bool Write(const void* data, std::size_t size);
  // Puts the file in place; throws ChartError when any of it could not be written.
  void Commit();
  // The errno of the first write that failed, or 0.
  int WriteError() const { return error_; }
  // Throws the ChartError of a failure: "cannot write PATH: why".
  [[noreturn]] void Fail(int error) const;

 private:
  std::string path_;       // as asked for, for messages
  std::string target_;     // the file renamed onto (a link followed)
  std::string temporary_;  // "" when written in place
  int fd_ = -1;
  int error_ = 0;  // of the first write that failed
};

}  // namespace kelvane::chart
