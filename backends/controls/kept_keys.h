// The keys a player types while the game stands still (paused, or under its help): kept in the
// order typed, as many as a yacht's command queue holds, and handed to the key buffer when the
// game goes on and next looks at the keyboard, so that they are read (and recorded) there, as
// keys typed at that moment.
#pragma once

#include <cstddef>
#include <string>

#include "platform/keyboard.h"

namespace kelvane {

class KeptKeys {
 public:
  // As many keys as a yacht's rudder or sail queue holds; keys typed beyond are lost.
  static constexpr std::size_t kMost = 255;

  // Keeps `key` after those kept before; false when there is no room for it.
  bool Keep(const std::string& key);
  // The key kept longest, no longer kept ("" when none is).
  std::string Take() { return keys_.Pop(); }

  std::size_t Count() const { return keys_.Size(); }
  bool Empty() const { return keys_.Empty(); }

 private:
  KeyBuffer keys_;
};

}  // namespace kelvane
