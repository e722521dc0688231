// Reading the game's data files from the data directory.
#pragma once

#include <optional>
#include <string>

namespace kelvane {

// The whole file `name` in `dir`, or nothing when it cannot be opened.
std::optional<std::string> ReadDataFile(const std::string& dir, const std::string& name);

}  // namespace kelvane
