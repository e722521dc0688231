// Something that follows what the program takes from the keyboard and the clock, in the order
// it takes them: a stage in front of the keyboard that knows where the program is, a recorder
// of games, the check of a replay. It only watches; it never changes what the program reads.
// Observers may stand in a row, each passing on what it is told.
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
  // The program took `key` while polling, at its `look`-th look at the buffer in pass `pass`
  // of its polling loop. The virtual PC knows no passes: it tells pass 0 and counts the looks
  // since it started (the count the key feed is told). A stage that knows the passes (the
  // race loop's, by the race clock) tells the next observer the pass and the look within it.
  virtual void PolledKeyRead(const std::string& key, int pass, long look) = 0;
};

}  // namespace kelvane
