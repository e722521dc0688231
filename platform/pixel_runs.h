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

// kBytes pixels from p on, a word at a time (the compiler joins the words into wider stores).
template <int kBytes>
void PutWords(uint8_t* p, uint64_t word) {
  for (int i = 0; i < kBytes; i += 8) Put<uint64_t>(p + i, word);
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
  using pixel_runs::PutWords;
  uint8_t* const end = p + n;
  if (n < 8) {
    if (n >= 4) {
      Put<uint32_t>(p, word);
      Put<uint32_t>(end - 4, word);
    } else if (n >= 2) {
      Put<uint16_t>(p, word);
      Put<uint16_t>(end - 2, word);
    } else if (n == 1) {
      *p = static_cast<uint8_t>(word);
    }
  } else if (n < 32) {
    if (n >= 16) {
      PutWords<16>(p, word);
      PutWords<16>(end - 16, word);
    } else {
      PutWords<8>(p, word);
      PutWords<8>(end - 8, word);
    }
  } else if (n < 64) {
    PutWords<32>(p, word);
    PutWords<32>(end - 32, word);
  } else {
    for (std::size_t chunks = (n - 1) / 64; chunks > 0; --chunks, p += 64) PutWords<64>(p, word);
    PutWords<64>(end - 64, word);
  }
}

// Sets `rows` runs of `width` pixels, the first from p on and each `stride` pixels after the
// one before, to the colour of `word`: a box. Its rows are all alike, so a wide box's way of
// filling a row is worked out once for all of them.
inline void SetRows(uint8_t* p, std::size_t rows, std::size_t width, std::size_t stride,
                    uint64_t word) {
  using pixel_runs::PutWords;
  if (width < 64) {
    for (; rows > 0; --rows, p += stride) SetRun(p, width, word);
    return;
  }
  const std::size_t chunks = (width - 1) / 64;  // before the last, which may overlap them
  if (chunks == 1) {  // up to 128 pixels wide: two chunks a row, without a loop
    for (; rows > 0; --rows, p += stride) {
      PutWords<64>(p, word);
      PutWords<64>(p + width - 64, word);
    }
    return;
  }
  for (; rows > 0; --rows, p += stride) {
    uint8_t* chunk = p;
    for (std::size_t k = chunks; k > 0; --k, chunk += 64) PutWords<64>(chunk, word);
    PutWords<64>(p + width - 64, word);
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
