// Why a file could not be read or written, in words of a message: from the number the system
// gave the failure (errno).
#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace kelvane::chart {

inline std::string ErrorReason(int error) {
  switch (error) {
    case ENOENT:
      return "no such file or folder";
    case ENOTDIR:
      return "a folder on the way is a file";
    case EACCES:
    case EPERM:
      return "permission denied";
    case ENOSPC:
      return "no space left on the device";
    case EDQUOT:
      return "the disc quota is used up";
    case EFBIG:
      return "the file would be larger than allowed";
    case EISDIR:
      return "it is a directory";
    case EROFS:
      return "the file system is read-only";
    case EIO:
      return "an input/output error";
    default: {
      std::string text = std::strerror(error);
      if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
      return text;
    }
  }
}

}  // namespace kelvane::chart
