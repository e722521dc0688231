// The game's tones as a square wave through the sound card, scheduled by the start time of
// each note on the backend's clock. Without a sound card the game carries on silently.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound_queue.h"

namespace kelvane {

class SdlSound {
 public:
  SdlSound();
  ~SdlSound();
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // Queues to the card what is due within the next second of the notes not yet played, and
  // lets the queue drop the notes that are over (unless it keeps them all).
  // `gameNow` is the game's time now and `rate` the game seconds that pass in a real second.
  void Feed(SoundQueue& queue, double gameNow, double rate);
  // The game's pace changed: what is queued is dropped and the notes are queued again from
  // where the game stands, at the new rate.
  void Restart(SoundQueue& queue, double gameNow, double rate);
  // Holds what is queued (and goes on with it exactly where it stopped).
  void SetPaused(bool paused);
  // More notes are waiting to be queued (the caller wakes up to feed them).
  bool Pending(const SoundQueue& queue) const { return next_ < queue.End(); }
  void ToggleMute() { SetMuted(!muted_); }
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }
  bool Playing() const { return device_ != 0; }

 private:
  void Append(const std::vector<int16_t>& samples);
  // Lets the queue go of the notes before the next one to queue that were over by `gameNow`.
  void DropPlayed(SoundQueue& queue, double gameNow) const;

  SDL_AudioDeviceID device_ = 0;
  bool muted_ = false;
  std::size_t next_ = 0;      // number of the first note not wholly queued
  long long noteOffset_ = 0;  // samples of that note already queued
};

}  // namespace kelvane
