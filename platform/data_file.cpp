// The data files, read whole but never beyond the size a valid one can have.
#include "platform/data_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/platform_error.h"

namespace kelvane {

std::optional<std::string> ReadDataFile(const std::string& dir, const std::string& name,
                                        std::size_t maxBytes) {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(dir) / name;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  if (error) throw PlatformError(name + ": cannot be read (" + error.message() + ")");
  if (status.type() == fs::file_type::directory) {
    throw PlatformError(name + ": is a directory, not a file");
  }
  // A device or a pipe could block or never end: only plain files are data files.
  if (status.type() != fs::file_type::regular) throw PlatformError(name + ": not a plain file");

  std::ifstream in(path, std::ios::binary);
  if (!in) throw PlatformError(name + ": cannot be read (" + std::strerror(errno) + ")");
  // Room for the file as it stands (no more than one byte past the cap), and one byte more to
  // see a file that grew while it was read.
  const std::uintmax_t size = fs::file_size(path, error);
  const std::size_t room = error || size > maxBytes ? maxBytes : static_cast<std::size_t>(size);
  std::string bytes(room + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::size_t got = static_cast<std::size_t>(in.gcount());
  if (got == bytes.size() && bytes.size() <= maxBytes) {
    // It grew: read on, up to one byte past the cap.
    bytes.resize(maxBytes + 1);
    in.read(bytes.data() + got, static_cast<std::streamsize>(bytes.size() - got));
    got += static_cast<std::size_t>(in.gcount());
  }
  if (in.bad()) throw PlatformError(name + ": cannot be read");
  bytes.resize(got);
  if (bytes.size() > maxBytes) {
    throw PlatformError(name + ": too large for a data file of its kind (more than " +
                        std::to_string(maxBytes) + " bytes)");
  }
  return bytes;
}

}  // namespace kelvane
