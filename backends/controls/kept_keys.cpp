#include "backends/controls/kept_keys.h"

#include "platform/keyboard.h"

namespace kelvane {

bool KeptKeys::Keep(const std::string& key) {
  if (keys_.size() >= kMost) return false;
  keys_.push_back(key);
  return true;
}

void KeptKeys::HandOver(KeyBuffer& buffer) {
  for (const std::string& key : keys_) buffer.Push(key);
  keys_.clear();
}

}  // namespace kelvane
