// The keys a player types while the game stands still (paused, or under its help): kept in the
// order typed, as many as a yacht's command queue holds, and handed to the key buffer when the
// game goes on and next looks at the keyboard, so that they are read (and recorded) there, as
// keys typed at that moment.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace kelvane {

class KeyBuffer;

class KeptKeys {
 public:
  // As many keys as a yacht's rudder or sail queue holds; keys typed beyond are lost.
  static constexpr std::size_t kMost = 255;

  // Keeps `key` after those kept before; false when there is no room for it.
  bool Keep(const std::string& key);
  // Moves every kept key, in order, to the end of `buffer`.
  void HandOver(KeyBuffer& buffer);

  std::size_t Count() const { return keys_.size(); }
  bool Empty() const { return keys_.empty(); }
  const std::deque<std::string>& Keys() const { return keys_; }

 private:
  std::deque<std::string> keys_;
};

}  // namespace kelvane
