// The music language: notes, lengths, tempo, octaves, articulation and queueing.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound_queue.h"

namespace kelvane {

enum class Articulation { kNormal, kLegato, kStaccato };

// One unit of duration is 1/32 of a clock tick: 1/582.5 s.
constexpr double kSecondsPerMusicUnit = 1.0 / 582.5;

class MusicPlayer {
 public:
  MusicPlayer();

  // Interprets `commands`, appending notes and silences to `queue` from time `now`. A
  // malformed string or a value out of range throws IllegalFunctionCall (nothing of a bad
  // string is queued).
  void Play(std::string_view commands, double now, SoundQueue& queue);

  // Player state, kept between strings.
  int Tempo() const { return state_.tempo; }
  int DefaultLength() const { return state_.length; }
  int Octave() const { return state_.octave; }
  Articulation GetArticulation() const { return state_.articulation; }
  bool Background() const { return state_.background; }

  // Frequency in Hz of note `semitone` (0 = C .. 11 = B) in `octave` (0..6).
  static int NoteFrequency(int octave, int semitone);
  // Duration in 1/32-tick units of a note of `length` (1..64) with `dots` at `tempo`.
  static long NoteUnits(int tempo, int length, int dots);

 private:
  struct State {
    int tempo = 120;
    int length = 4;
    int octave = 4;
    Articulation articulation = Articulation::kNormal;
    bool background = false;
    bool operator==(const State&) const = default;
  };
  struct Sound {
    int frequency;  // 0 is a silence
    long units;
  };
  // A string read from a player state: what it sounds and the state it leaves. The game plays
  // the same few tunes over and over, so the last few read are kept and each is read once.
  struct ReadTune {
    std::string commands;
    State from, to;
    std::vector<Sound> sounds;
  };
  static constexpr std::size_t kKeptTunes = 8;

  // Reads `commands` from `from` into `tune` (its commands, from and to) or throws.
  static void Read(std::string_view commands, const State& from, ReadTune& tune);

  State state_;
  std::array<ReadTune, kKeptTunes> kept_;
  std::size_t nextKept_ = 0;
  ReadTune reading_;  // a string being read, kept only once it reads cleanly
};

}  // namespace kelvane
