// Runs of pixels along a row of the screen (one byte a pixel): set to a colour, or looked at
// to see whether they hold it already. Runs are mostly a few pixels long, so they are done a
// word at a time with stores of fixed width, the last one overlapping the one before where
// the run is not a whole number of words (every byte written is the same colour).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kelvane {

// Eight pixels of colour `v` (0 or 1), as one word.
inline uint64_t PixelWord(uint8_t v) {
  return v * 0x0101010101010101ULL;
}

namespace pixel_runs {

template <class Word>
void Put(uint8_t* p, uint64_t word) {
  const auto w = static_cast<Word>(word);
  std::memcpy(p, &w, sizeof w);
}

template <class Word>
bool Holds(const uint8_t* p, uint64_t word) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w == static_cast<Word>(word);
}

}  // namespace pixel_runs

// Sets the n pixels from p on to the colour of `word` (see PixelWord).
inline void SetRun(uint8_t* p, std::size_t n, uint64_t word) {
  using pixel_runs::Put;
  if (n >= 8) {
    uint8_t* const tail = p + n - 8;
    for (; p + 32 <= tail; p += 32) {
      Put<uint64_t>(p, word);
      Put<uint64_t>(p + 8, word);
      Put<uint64_t>(p + 16, word);
      Put<uint64_t>(p + 24, word);
    }
    for (; p < tail; p += 8) Put<uint64_t>(p, word);
    Put<uint64_t>(tail, word);
  } else if (n >= 4) {
    Put<uint32_t>(p, word);
    Put<uint32_t>(p + n - 4, word);
  } else if (n >= 2) {
    Put<uint16_t>(p, word);
    Put<uint16_t>(p + n - 2, word);
  } else if (n == 1) {
    *p = static_cast<uint8_t>(word);
  }
}

// True when each of the n pixels from p on has the colour of `word`.
inline bool RunHolds(const uint8_t* p, std::size_t n, uint64_t word) {
  using pixel_runs::Holds;
  if (n >= 8) {
    const uint8_t* const tail = p + n - 8;
    for (; p < tail; p += 8) {
      if (!Holds<uint64_t>(p, word)) return false;
    }
    return Holds<uint64_t>(tail, word);
  }
  if (n >= 4) return Holds<uint32_t>(p, word) && Holds<uint32_t>(p + n - 4, word);
  if (n >= 2) return Holds<uint16_t>(p, word) && Holds<uint16_t>(p + n - 2, word);
  return n == 0 || *p == static_cast<uint8_t>(word);
}

}  // namespace kelvane
