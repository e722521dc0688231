/*
 * Returns KELVANE_VERSION, a macro the build must define, as a string.
 */
#include "session/game_version.h"

namespace kelvane {

std::string GameVersion() {
  return KELVANE_VERSION;
}

}  // namespace kelvane
