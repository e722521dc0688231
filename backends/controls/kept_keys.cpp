/*
 * Bounds the kept keys at kMost, refusing the newest when full.
 */
#include "backends/controls/kept_keys.h"

namespace kelvane {

bool KeptKeys::Keep(const std::string& key) {
  if (keys_.Size() >= kMost) return false;
  keys_.Push(key);
  return true;
}

}  // namespace kelvane
