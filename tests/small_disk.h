// A small disk of a test's own, to see what a full disk does to the files written on it: a
// tmpfs of a few kilobytes mounted on a folder of the test's. Only root may mount one (CI runs
// its tests as root); elsewhere Mounted() is false and the test skips, saying why.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace kelvane::testing {

class SmallDisk {
 public:
  // Mounts a tmpfs of `size` ("64k") on `folder`, made if need be; read-only when asked.
  explicit SmallDisk(const std::filesystem::path& folder, const std::string& size = "64k",
                     bool readOnly = false)
      : folder_(folder) {
    std::filesystem::create_directories(folder);
    const unsigned long flags = MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", flags, ("size=" + size).c_str()) == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  // Why it could not be mounted, for the skip's message.
  std::string Why() const {
    return "no small disk to fill: mounting a tmpfs needs root (" + why_ + ")";
  }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace kelvane::testing
