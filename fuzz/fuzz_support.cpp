/*
 * Gives the fuzz targets one scratch directory per process, files written into it, and a fixed
 * mapping from input bytes to keys.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/keyboard.h"

namespace kelvane::fuzz {

namespace {

struct DataDir {
  DataDir() {
    // mkdtemp replaces the six X's in place, so pattern holds the real name only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvane-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    path = pattern;
  }
  ~DataDir() {
    // With an error code, remove_all reports a failed removal without throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

}  // namespace

const std::string& PrivateDataDir() {
  static const DataDir dir;
  return dir.path;
}

void WriteDataFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(std::filesystem::path(PrivateDataDir()) / name,
                    std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::perror("writing a fuzz data file");
    std::abort();
  }
}

std::string KeyFromByte(uint8_t b) {
  if (b >= 32 && b < 127) return std::string(1, static_cast<char>(b));
  // The other bytes go by remainder: 13 falls to the default and gives Ctrl-N, since 'A' + 13 is
  // 'N'.
  switch (b % 16) {
    case 0:
    case 1:
    case 2:
      return keys::kEnter;
    case 3:
    case 4:
    case 5:
      return keys::kBackspace;
    case 6:
      return keys::kEscape;
    case 7:
      return keys::kTab;
    case 8:
      // Bytes here are even, so b % 10 is too: 24 gives 5.
      return keys::Function(1 + b % 10);
    case 9:
      return keys::Up();
    case 10:
      return keys::Left();
    case 11:
      return keys::Delete();
    default:
      return keys::Ctrl(static_cast<char>('A' + b % 26));
  }
}

}  // namespace kelvane::fuzz
