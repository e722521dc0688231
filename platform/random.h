// The game's own random generator: equal seeds give equal sequences.
#pragma once

#include <cstdint>

namespace kelvane {

class RandomGenerator {
 public:
  void Seed(int seed);  // -32768..32767
  float Next();         // the next value in [0, 1)
  uint32_t State() const { return state_; }

 private:
  uint32_t state_ = 0x50000u;
};

}  // namespace kelvane
