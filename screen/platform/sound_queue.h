// One queue of square-wave tones and silences on the backend's timeline. Tones and music
// notes both feed it; a window plays it, a headless run writes it to a WAV file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kelvane {

struct SoundNote {
  double start = 0;      // seconds on the backend's timeline
  double duration = 0;   // seconds
  double frequency = 0;  // Hz; 0 is a silence
};

class SoundQueue {
 public:
  // Appends a note that starts when the queue is done or at `now`, whichever is later.
  void Add(double now, double frequency, double seconds);
  // When the last queued note ends (0 when nothing was ever queued).
  double EndTime() const { return end_; }
  // Every note queued so far, in order. A backend keeps its own read position.
  const std::vector<SoundNote>& Notes() const { return notes_; }
  // Writes 16-bit mono PCM at `sampleRate` of everything queued, square waves at half
  // amplitude, as a WAV file. Returns false when the file cannot be written.
  bool WriteWav(const std::string& path, int sampleRate = 44100) const;

 private:
  std::vector<SoundNote> notes_;
  double end_ = 0;
};

}  // namespace kelvane
