// Reading the game's data files from the data directory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kelvane {

// The whole file `name` in `dir`, or nothing when there is no such file. A path that is a
// directory or a device, a file that cannot be read, and one longer than `maxBytes` end the
// program: a PlatformError whose message begins with `name` and says what is wrong. No more
// than `maxBytes` + 1 bytes are ever read.
std::optional<std::string> ReadDataFile(const std::string& dir, const std::string& name,
                                        std::size_t maxBytes);

}  // namespace kelvane
