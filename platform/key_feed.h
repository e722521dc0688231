// Something in front of the keyboard that types keys for the player just before the program
// looks at the key buffer in a polling loop of its own (keys typed ahead, as a fast typist).
#pragma once

namespace kelvane {

class KeyBuffer;

class KeyFeed {
 public:
  virtual ~KeyFeed() = default;
  // The program is about to take its `look`-th look (counted from 1 since the PC started) at
  // the key buffer while it polls.
  virtual void BeforePolledLook(long look, KeyBuffer& keys) = 0;
};

}  // namespace kelvane
