// The music language: a string is played or refused; a refused string leaves the player's
// state and the sound queue as they were, and a string played queues only notes that follow
// one another with a sound the machine can make.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/music.h"
#include "platform/sound_queue.h"

namespace {

struct PlayerState {
  int tempo, length, octave;
  kelvane::Articulation articulation;
  bool background;
  std::size_t notes;
  double end;
  bool operator==(const PlayerState&) const = default;
};

PlayerState StateOf(const kelvane::MusicPlayer& p, const kelvane::SoundQueue& q) {
  return {p.Tempo(),      p.DefaultLength(), p.Octave(), p.GetArticulation(),
          p.Background(), q.Notes().size(),  q.EndTime()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  kelvane::MusicPlayer player;
  kelvane::SoundQueue queue;
  double now = 0;
  // Strings separated by line ends are played one after another, so state carries over.
  for (const std::string& commands : kelvane::fuzz::SplitLines(input)) {
    const PlayerState before = StateOf(player, queue);
    try {
      player.Play(commands, now, queue);
    } catch (const kelvane::PlatformError&) {
      KELVANE_FUZZ_CHECK(StateOf(player, queue) == before,
                         "a refused string changes nothing: " + commands);
      continue;
    }
    const PlayerState after = StateOf(player, queue);
    KELVANE_FUZZ_CHECK(after.tempo >= 32 && after.tempo <= 255, commands);
    KELVANE_FUZZ_CHECK(after.length >= 1 && after.length <= 64, commands);
    KELVANE_FUZZ_CHECK(after.octave >= 0 && after.octave <= 6, commands);
    double previousEnd = before.end;
    for (std::size_t i = before.notes; i < queue.Notes().size(); ++i) {
      const kelvane::SoundNote& note = queue.Notes()[i];
      KELVANE_FUZZ_CHECK(note.duration >= 0 && note.start >= previousEnd - 1e-9, commands);
      KELVANE_FUZZ_CHECK(note.frequency == 0 || (note.frequency >= 16 && note.frequency <= 32767),
                         commands);
      previousEnd = note.start + note.duration;
    }
    now += 0.5;
  }
  return 0;
}
