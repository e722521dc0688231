// Folders of a test's own for the files it writes. A fixed name under /tmp is shared by every
// run on the machine: a file that one user's run left there is one that the next user's run
// cannot replace, and two runs at once write over each other. So each test makes a folder
// with a unique name and removes it when done.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace kelvane::testing {

// A new, empty folder named `label` and six random characters, under the temporary folder
// that GoogleTest uses (TEST_TMPDIR or TMPDIR, else /tmp). Characters of the label other than
// letters, digits, '-' and '_' become '_' (a parameterised test's name holds a '/').
inline std::filesystem::path MakeTempFolder(std::string label) {
  for (char& c : label) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  }
  std::string base = ::testing::TempDir();
  if (!base.empty() && base.back() != '/') base += '/';
  std::string path = base + label + "_XXXXXX";
  if (mkdtemp(path.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make a folder " + path);
  }
  return path;
}

// MakeTempFolder for the length of a scope: removed, with all it holds, at the scope's end.
class TempFolder {
 public:
  explicit TempFolder(const std::string& label) : path_(MakeTempFolder(label)) {}
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of the file `name` in the folder.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace kelvane::testing
