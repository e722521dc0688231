// Where the font and picture files are when --data does not say.
#pragma once

#include <string>

namespace kelvane {

// The source tree's assets when they are there, else ../share/kelvane next to the program.
std::string DefaultDataDir();

}  // namespace kelvane
