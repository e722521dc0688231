// One queue of square-wave tones and silences on the backend's timeline. Tones and music
// notes both feed it; a window plays it, a headless run writes it to a WAV file.
//
// Notes are numbered from 0 in the order they were queued. A queue that keeps every note (for a
// WAV file of the whole program) lets none go until the sound is longer than a WAV file holds,
// when no file can be written of it and it lets them all go; otherwise the backend that plays it
// lets go of the notes it has played, so that a long session holds only what is still to be
// heard (a headless run, which plays nothing, lets them go at once).
#pragma once

#include <cstddef>
#include <ostream>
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
  // Room for the notes of a few tunes at once is made at the start, so that a backend that lets
  // go of what it has played never has to make more.
  SoundQueue() { notes_.reserve(kNotesHeld); }
  static constexpr std::size_t kNotesHeld = 256;

  // Appends a note that starts when the queue is done or at `now`, whichever is later. Where
  // every note is kept and the sound has grown too long for a WAV file (FitsInWav), they are
  // let go.
  void Add(double now, double frequency, double seconds);
  // When the last queued note ends (0 when nothing was ever queued).
  double EndTime() const { return end_; }
  // The notes still held, in order: note First() first. A backend keeps its own read
  // position as a note number (see At).
  const std::vector<SoundNote>& Notes() const { return notes_; }
  // The number of the first note still held (0 until some are let go), and one past the last.
  std::size_t First() const { return first_; }
  std::size_t End() const { return first_ + notes_.size(); }
  // Note number `index`, from First() up to End().
  const SoundNote& At(std::size_t index) const { return notes_[index - first_]; }

  // Whether every note is kept for a WAV file (the default) or DropBefore lets them go.
  void SetKeepAll(bool keep) { keepAll_ = keep; }
  bool KeepsAll() const { return keepAll_; }
  // Lets go of the notes numbered below `index` (the player is done with them), unless every
  // note is kept.
  void DropBefore(std::size_t index);

  // Writes 16-bit mono PCM at `sampleRate` of everything queued, square waves at half
  // amplitude, as a WAV file. Returns false when the file cannot be written, or when notes
  // were let go and the whole could no longer be written; a sound too long for one WAV file
  // (see FitsInWav) is refused before any file is made.
  bool WriteWav(const std::string& path, int sampleRate = 44100) const;
  // The same WAV file written to `out`; false when it failed or notes were let go (nothing is
  // written then).
  bool WriteWav(std::ostream& out, int sampleRate = 44100) const;
  // Whether everything queued fits in one WAV file at `sampleRate`: at most LongestWavSeconds.
  bool FitsInWav(int sampleRate = 44100) const;
  static double LongestWavSeconds(int sampleRate);

 private:
  std::vector<SoundNote> notes_;
  std::size_t first_ = 0;
  bool keepAll_ = true;
  double end_ = 0;
};

}  // namespace kelvane
