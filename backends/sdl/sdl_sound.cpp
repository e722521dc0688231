#include "backends/sdl/sdl_sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace kelvane {

namespace {

constexpr int kRate = 44100;
constexpr int16_t kLevel = 6000;    // a quarter of full scale
constexpr double kLookAhead = 1.0;  // seconds of sound queued ahead at most

// While it lives, the C library's stderr goes nowhere: sound libraries that find no sound
// card print pages of complaints of their own, and a game without sound is no error.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

SdlSound::SdlSound() {
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

SdlSound::~SdlSound() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::SetMuted(bool muted) {
  muted_ = muted;
  if (muted_ && device_ != 0) SDL_ClearQueuedAudio(device_);
}

void SdlSound::SetPaused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlSound::Restart(SoundQueue& queue, double gameNow, double rate) {
  if (device_ == 0 || muted_) return;
  SDL_ClearQueuedAudio(device_);
  // Back to the first note not yet over (those over may have been let go); one under way goes
  // on from the present moment.
  while (next_ > queue.First() &&
         queue.At(next_ - 1).start + queue.At(next_ - 1).duration > gameNow) {
    --next_;
  }
  noteOffset_ = 0;
  if (next_ < queue.End() && queue.At(next_).start < gameNow) {
    noteOffset_ = std::llround((gameNow - queue.At(next_).start) / rate * kRate);
  }
  Feed(queue, gameNow, rate);
}

void SdlSound::Append(const std::vector<int16_t>& samples) {
  if (!samples.empty()) {
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  }
}

void SdlSound::DropPlayed(SoundQueue& queue, double gameNow) const {
  std::size_t over = queue.First();
  while (over < next_ && queue.At(over).start + queue.At(over).duration <= gameNow) ++over;
  queue.DropBefore(over);
}

void SdlSound::Feed(SoundQueue& queue, double gameNow, double rate) {
  if (device_ == 0 || muted_) {
    // Nothing is heard; what was due meanwhile is not played later either.
    next_ = queue.End();
    noteOffset_ = 0;
    DropPlayed(queue, gameNow);
    return;
  }
  // Where the card's queue runs dry, in samples from now.
  long long queued = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
  const long long horizon = static_cast<long long>(kLookAhead * kRate);
  std::vector<int16_t> samples;
  while (next_ < queue.End() && queued < horizon) {
    const SoundNote& note = queue.At(next_);
    if (noteOffset_ == 0) {
      // Silence up to the note's start; a late note plays at once.
      const long long startIn = std::llround((note.start - gameNow) / rate * kRate);
      if (startIn > queued) {
        const long long gap = std::min(startIn, horizon) - queued;
        samples.insert(samples.end(), static_cast<std::size_t>(gap), 0);
        queued += gap;
        if (startIn > queued) break;
      }
    }
    const long long total = std::llround(note.duration / rate * kRate);
    const long long chunk = std::min(total - noteOffset_, horizon - queued);
    // A square wave whose half period is rate / (2 * frequency) samples.
    const double halfCycles = note.frequency * 2.0 / kRate;
    for (long long k = 0; k < chunk; ++k) {
      const long long n = noteOffset_ + k;
      int16_t v = 0;
      if (note.frequency > 0) {
        v = (static_cast<long long>(std::floor(n * halfCycles)) % 2 == 0) ? kLevel : -kLevel;
      }
      samples.push_back(v);
    }
    noteOffset_ += std::max(chunk, 0LL);
    queued += std::max(chunk, 0LL);
    if (noteOffset_ >= total) {
      ++next_;
      noteOffset_ = 0;
    }
  }
  Append(samples);
  DropPlayed(queue, gameNow);
}

}  // namespace kelvane
