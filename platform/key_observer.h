// Something that follows what the program takes from the keyboard and the clock, in the order
// it takes them. It only watches; it never changes what the program reads.
#pragma once

#include <string>

namespace kelvane {

class KeyObserver {
 public:
  virtual ~KeyObserver() = default;
  // The program read the time of day (seconds since midnight).
  virtual void ClockRead(long secondsOfDay) = 0;
  // The program took `key` from the key buffer when it asked for one.
  virtual void KeyRead(const std::string& key) = 0;
  // A look for a key that does not wait found none (outside a polling loop).
  virtual void NoKeyFound() = 0;
  // The program took `key` at its `look`-th look at the buffer while polling (the count the
  // key feed is told).
  virtual void PolledKeyRead(const std::string& key, long look) = 0;
};

}  // namespace kelvane
