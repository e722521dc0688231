// The game's random generator.
//
// A 32-bit linear congruential generator, state = state * 1664525 + 1013904223 (mod 2^32),
// which runs through all 2^32 states before repeating. Each draw is the top 24 bits of the new
// state divided by 2^24: a multiple of 1/16777216 in [0, 1), never 1.
//
// Seeding mixes the seed's 32 bits with a bijective scramble (xor-shift and odd multiplies),
// so every seed starts at its own state and neighbouring seeds start far apart in the cycle.
#include "platform/random.h"

namespace kelvane {

namespace {

uint32_t Scramble(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

}  // namespace

void RandomGenerator::Seed(int seed) {
  state_ = Scramble(static_cast<uint32_t>(seed) ^ 0x5EED0000u);
}

float RandomGenerator::Next() {
  state_ = state_ * 1664525u + 1013904223u;
  return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

}  // namespace kelvane
