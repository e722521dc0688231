/*
 * Picks the folder the data files are read from and names the first of them that cannot be read.
 * The one-argument FindDataDir gathers this process's places into a DataSearch and passes it to
 * the other overload, which decides from that struct and the file system alone. A folder that
 * lacks files can still be returned, with found false; UnreadableDataFile can then say what is
 * wrong there.
 */
#include "app/data_dir.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kelvane {

namespace fs = std::filesystem;

namespace {

// An error while looking counts as a missing file, since ec takes it and nothing is thrown. Links
// are followed, so a link to a plain file will do.
bool HoldsDataFiles(const fs::path& dir) {
  for (const std::string& name : kDataFiles) {
    std::error_code ec;
    if (!fs::is_regular_file(dir / name, ec)) return false;
  }
  return true;
}

DataLocation Taken(const std::string& dir, const std::string& how) {
  return DataLocation{dir, HoldsDataFiles(dir), "looked in " + dir + " (" + how + ")"};
}

}  // namespace

DataLocation FindDataDir(const DataSearch& search) {
  if (search.given) return Taken(*search.given, "given by --data");
  if (search.environment) return Taken(*search.environment, "given by KELVANE_DATA");

  std::vector<fs::path> candidates;
  if (!search.program.empty()) {
    // /usr/bin/kelvane gives /usr/bin, then /usr/share/kelvane.
    const fs::path programDir = fs::path(search.program).parent_path();
    candidates.push_back(programDir);
    candidates.push_back((programDir.parent_path() / "share" / "kelvane").lexically_normal());
  }
  // Brought to the same normal form as the candidate above, so that equal folders compare equal
  // and are looked in once.
  const fs::path installed = fs::path(search.installed).lexically_normal();
  if (!installed.empty() &&
      std::find(candidates.begin(), candidates.end(), installed) == candidates.end()) {
    candidates.push_back(installed);
  }

  DataLocation location;
  location.lookedIn = "looked in";
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    location.dir = candidates[i].string();
    location.lookedIn += (i == 0 ? " " : ", ") + location.dir;
    if (HoldsDataFiles(candidates[i])) {
      location.found = true;
      break;
    }
  }
  return location;
}

std::optional<std::string> UnreadableDataFile(const DataLocation& data) {
  for (const std::string& name : kDataFiles) {
    const fs::path path = fs::path(data.dir) / name;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Tested before error, which a missing file may set as well.
    if (status.type() == fs::file_type::not_found) return name + ": file not found";
    if (error) return name + ": cannot be read (" + error.message() + ")";
    if (status.type() == fs::file_type::directory) return name + ": is a directory, not a file";
    if (status.type() != fs::file_type::regular) return name + ": not a plain file";
    // Asking for the status needs no right to read the file; opening it does.
    std::ifstream in(path, std::ios::binary);
    if (!in) return name + ": cannot be read (" + std::strerror(errno) + ")";
  }
  return std::nullopt;
}

DataLocation FindDataDir(const std::optional<std::string>& given) {
  DataSearch search;
  search.given = given;
  const char* environment = std::getenv("KELVANE_DATA");
  if (environment != nullptr && environment[0] != '\0') search.environment = environment;
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) search.program = program.string();
  search.installed = KELVANE_BUILT_IN_DATA_DIR;
  return FindDataDir(search);
}

}  // namespace kelvane
