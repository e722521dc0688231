#include "app/data_dir.h"

#include <filesystem>
#include <system_error>

namespace kelvane {

namespace fs = std::filesystem;

std::string DefaultDataDir() {
  const fs::path built = KELVANE_DATA_DIR;
  std::error_code ec;
  if (fs::is_directory(built, ec)) return built.string();
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed = program.parent_path().parent_path() / "share" / "kelvane";
    if (fs::is_directory(installed, ec)) return installed.string();
  }
  return built.string();
}

}  // namespace kelvane
