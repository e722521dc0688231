// The game's tones as a square wave through the sound card, scheduled by the start time of
// each note on the backend's clock. Without a sound card the game carries on silently.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/platform/sound_queue.h"

namespace kelvane {

class SdlSound {
 public:
  SdlSound();
  ~SdlSound();
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // Queues to the card what is due within the next second of the notes not yet played.
  // `realNow` is the real time in seconds on the same timeline as `note.start / speed`.
  void Feed(const SoundQueue& queue, double speed, double realNow);
  // More notes are waiting to be queued (the caller wakes up to feed them).
  bool Pending(const SoundQueue& queue) const { return next_ < queue.Notes().size(); }
  void ToggleMute();
  bool Playing() const { return device_ != 0; }

 private:
  void Append(const std::vector<int16_t>& samples);

  SDL_AudioDeviceID device_ = 0;
  bool muted_ = false;
  std::size_t next_ = 0;      // first note not wholly queued
  long long noteOffset_ = 0;  // samples of that note already queued
};

}  // namespace kelvane
