// The sound timeline and its rendering to a WAV file.
#include "platform/sound_queue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace kelvane {

void SoundQueue::Add(double now, double frequency, double seconds) {
  const double start = std::max(now, end_);
  notes_.push_back({start, seconds, frequency});
  end_ = start + seconds;
  if (keepAll_ && !FitsInWav()) {
    // No WAV file can hold the sound any more (WriteWav refuses it): keeping it would only
    // grow with the game.
    first_ += notes_.size();
    notes_.clear();
    notes_.shrink_to_fit();
  }
}

void SoundQueue::DropBefore(std::size_t index) {
  if (keepAll_ || index <= first_) return;
  const std::size_t n = std::min(index - first_, notes_.size());
  notes_.erase(notes_.begin(), notes_.begin() + static_cast<std::ptrdiff_t>(n));
  first_ += n;
}

namespace {

void PutLittleEndian(std::ostream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Half of full scale: the square wave swings between +16384 and -16384.
constexpr int kAmplitude = 16384;

// The most sample bytes a WAV file holds: its sizes are 32-bit, counted from byte 8.
constexpr uint64_t kMostWavDataBytes = 0xFFFFFFFFull - 36;

}  // namespace

double SoundQueue::LongestWavSeconds(int sampleRate) {
  return static_cast<double>(kMostWavDataBytes / 2) / sampleRate;
}

bool SoundQueue::FitsInWav(int sampleRate) const {
  return sampleRate > 0 &&
         std::ceil(end_ * sampleRate) <= static_cast<double>(kMostWavDataBytes / 2);
}

bool SoundQueue::WriteWav(const std::string& path, int sampleRate) const {
  // Refused before the file is made, so a refusal leaves nothing behind.
  if (first_ > 0 || !FitsInWav(sampleRate)) return false;
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  return WriteWav(out, sampleRate);
}

bool SoundQueue::WriteWav(std::ostream& out, int sampleRate) const {
  if (first_ > 0 || !FitsInWav(sampleRate)) return false;
  const uint64_t samples = static_cast<uint64_t>(std::ceil(end_ * sampleRate));
  const uint64_t dataBytes = samples * 2;

  out.write("RIFF", 4);
  PutLittleEndian(out, static_cast<uint32_t>(36 + dataBytes), 4);
  out.write("WAVEfmt ", 8);
  PutLittleEndian(out, 16, 4);  // size of the format block
  PutLittleEndian(out, 1, 2);   // PCM
  PutLittleEndian(out, 1, 2);   // mono
  PutLittleEndian(out, static_cast<uint32_t>(sampleRate), 4);
  PutLittleEndian(out, static_cast<uint32_t>(sampleRate) * 2, 4);  // bytes per second
  PutLittleEndian(out, 2, 2);                                      // bytes per sample
  PutLittleEndian(out, 16, 2);                                     // bits per sample
  out.write("data", 4);
  PutLittleEndian(out, static_cast<uint32_t>(dataBytes), 4);

  // The notes follow one another without overlap; walk them alongside the samples, writing
  // the samples in blocks.
  std::string block;
  block.reserve(2 * 8192);
  std::size_t n = 0;
  for (uint64_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    while (n < notes_.size() && notes_[n].start + notes_[n].duration <= t) ++n;
    int16_t sample = 0;
    if (n < notes_.size() && notes_[n].start <= t && notes_[n].frequency > 0) {
      const double cycles = (t - notes_[n].start) * notes_[n].frequency;
      sample = cycles - std::floor(cycles) < 0.5 ? kAmplitude : -kAmplitude;
    }
    const auto bits = static_cast<uint16_t>(sample);
    block += static_cast<char>(bits & 0xFF);
    block += static_cast<char>(bits >> 8);
    if (block.size() >= 2 * 8192) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace kelvane
