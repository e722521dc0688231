// The music language. A string is read whole first, against a copy of the player state, into
// a list of tones and silences; only a string that reads cleanly is queued and changes the
// player, so a bad tune neither half-plays nor leaves the player in a changed state.
#include "platform/music.h"

#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_error.h"

namespace kelvane {

namespace {

// The twelve notes of octave 6, C to B, in Hz.
constexpr int kOctaveSix[12] = {4186, 4435, 4699, 4978, 5274, 5588,
                                5920, 6272, 6645, 7040, 7459, 7902};

// Semitone of the natural notes A..G within their octave.
constexpr int kNaturalSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

// Twelve dots already make a note longer than any tune; more are an illegal function call.
constexpr int kMaxDots = 12;

// Room kept for the longest of the game's tunes, so that reading one takes nothing more.
constexpr std::size_t kTuneCharacters = 64;
constexpr std::size_t kTuneSounds = 96;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The next character that is not a blank, upper-cased, without taking it; 0 at the end.
  char Peek() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    if (pos_ >= text_.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_])));
  }
  char Take() {
    const char c = Peek();
    if (c != 0) ++pos_;
    return c;
  }
  // A whole number, if digits follow. Very long numbers are capped well above every range.
  std::optional<long> Number() {
    if (!std::isdigit(static_cast<unsigned char>(Peek()))) return std::nullopt;
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (Take() - '0');
      if (value > 100000) value = 100000;
    }
    return value;
  }
  // The dots after a note or pause; nothing longer than kMaxDots is taken.
  std::optional<int> Dots() {
    int dots = 0;
    while (Peek() == '.') {
      Take();
      if (++dots > kMaxDots) return std::nullopt;
    }
    return dots;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

int MusicPlayer::NoteFrequency(int octave, int semitone) {
  if (octave < 0 || octave > 6 || semitone < 0 || semitone > 11) {
    throw IllegalFunctionCall("note " + std::to_string(semitone) + " of octave " +
                              std::to_string(octave));
  }
  const int shift = 6 - octave;
  if (shift == 0) return kOctaveSix[semitone];
  // Divided by 2^shift, halves rounded up.
  return (kOctaveSix[semitone] + (1 << (shift - 1))) >> shift;
}

long MusicPlayer::NoteUnits(int tempo, int length, int dots) {
  long units = 139776L / (static_cast<long>(tempo) * length);
  for (int i = 0; i < dots; ++i) units = units * 3 / 2;
  return units;
}

MusicPlayer::MusicPlayer() {
  for (ReadTune& tune : kept_) {
    tune.commands.reserve(kTuneCharacters);
    tune.sounds.reserve(kTuneSounds);
  }
  reading_.commands.reserve(kTuneCharacters);
  reading_.sounds.reserve(kTuneSounds);
}

void MusicPlayer::Play(std::string_view commands, double now, SoundQueue& queue) {
  const ReadTune* tune = nullptr;
  for (const ReadTune& kept : kept_) {
    if (kept.from == state_ && kept.commands == commands) tune = &kept;
  }
  if (tune == nullptr) {
    Read(commands, state_, reading_);
    std::swap(kept_[nextKept_], reading_);
    tune = &kept_[nextKept_];
    nextKept_ = (nextKept_ + 1) % kKeptTunes;
  }
  state_ = tune->to;
  for (const Sound& s : tune->sounds) {
    if (s.units > 0) queue.Add(now, s.frequency, s.units * kSecondsPerMusicUnit);
  }
}

void MusicPlayer::Read(std::string_view commands, const State& from, ReadTune& tune) {
  tune.commands.clear();
  tune.sounds.clear();
  State next = from;
  std::vector<Sound>& sounds = tune.sounds;
  Reader in(commands);

  const auto fail = [&](const std::string& why) {
    return IllegalFunctionCall("music string \"" + std::string(commands) + "\": " + why);
  };
  const auto value = [&](char command, long low, long high) {
    const std::optional<long> n = in.Number();
    if (!n) throw fail(std::string("number missing after ") + command);
    if (*n < low || *n > high) {
      throw fail(std::string(1, command) + std::to_string(*n) + " out of range");
    }
    return static_cast<int>(*n);
  };
  const auto dots = [&] {
    const std::optional<int> n = in.Dots();
    if (!n) throw fail("more than " + std::to_string(kMaxDots) + " dots");
    return *n;
  };
  // A sounding note of `units`, shaped by the articulation: the tone, then its gap.
  const auto note = [&](int frequency, long units) {
    if (next.articulation == Articulation::kLegato) {
      sounds.push_back({frequency, units});
      return;
    }
    const bool staccato = next.articulation == Articulation::kStaccato;
    long sounding = staccato ? units * 3 / 4 : units * 7 / 8;
    if (sounding < 1) sounding = 1;
    sounds.push_back({frequency, sounding});
    sounds.push_back({0, staccato ? units / 4 : units / 8});
  };

  while (char c = in.Take()) {
    if (c >= 'A' && c <= 'G') {
      int semitone = kNaturalSemitone[c - 'A'];
      const char accidental = in.Peek();
      if (accidental == '#' || accidental == '+') {
        in.Take();
        if (c == 'B' || c == 'E') throw fail(std::string(1, c) + " has no sharp");
        ++semitone;
      } else if (accidental == '-') {
        in.Take();
        if (c == 'C' || c == 'F') throw fail(std::string(1, c) + " has no flat");
        --semitone;
      }
      int length = next.length;
      if (in.Peek() >= '0' && in.Peek() <= '9') length = value(c, 1, 64);
      note(NoteFrequency(next.octave, semitone), NoteUnits(next.tempo, length, dots()));
    } else if (c == 'P') {
      const int length = value(c, 1, 64);
      sounds.push_back({0, NoteUnits(next.tempo, length, dots())});
    } else if (c == 'L') {
      next.length = value(c, 1, 64);
    } else if (c == 'O') {
      next.octave = value(c, 0, 6);
    } else if (c == 'T') {
      next.tempo = value(c, 32, 255);
    } else if (c == 'M') {
      switch (in.Take()) {
        case 'N':
          next.articulation = Articulation::kNormal;
          break;
        case 'L':
          next.articulation = Articulation::kLegato;
          break;
        case 'S':
          next.articulation = Articulation::kStaccato;
          break;
        case 'F':
          next.background = false;
          break;
        case 'B':
          next.background = true;
          break;
        default:
          throw fail("M must be followed by N, L, S, F or B");
      }
    } else {
      throw fail(std::string("unknown command ") + c);
    }
  }

  tune.commands.assign(commands);
  tune.from = from;
  tune.to = next;
}

}  // namespace kelvane
