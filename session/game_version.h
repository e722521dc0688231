// The version of the game, as --version prints it and recordings name it.
#pragma once

#include <string>

namespace kelvane {

// The version alone ("0.1.0").
std::string GameVersion();

}  // namespace kelvane
