// The music language: notes, lengths, tempo, octaves, articulation and queueing.
#pragma once

#include <string>

#include "platform/sound_queue.h"

namespace kelvane {

enum class Articulation { kNormal, kLegato, kStaccato };

// One unit of duration is 1/32 of a clock tick: 1/582.5 s.
constexpr double kSecondsPerMusicUnit = 1.0 / 582.5;

class MusicPlayer {
 public:
  // Interprets `commands`, appending notes and silences to `queue` from time `now`. A
  // malformed string or a value out of range throws IllegalFunctionCall (nothing of a bad
  // string is queued).
  void Play(const std::string& commands, double now, SoundQueue& queue);

  // Player state, kept between strings.
  int Tempo() const { return tempo_; }
  int DefaultLength() const { return length_; }
  int Octave() const { return octave_; }
  Articulation GetArticulation() const { return articulation_; }
  bool Background() const { return background_; }

  // Frequency in Hz of note `semitone` (0 = C .. 11 = B) in `octave` (0..6).
  static int NoteFrequency(int octave, int semitone);
  // Duration in 1/32-tick units of a note of `length` (1..64) with `dots` at `tempo`.
  static long NoteUnits(int tempo, int length, int dots);

 private:
  int tempo_ = 120;
  int length_ = 4;
  int octave_ = 4;
  Articulation articulation_ = Articulation::kNormal;
  bool background_ = false;
};

}  // namespace kelvane
