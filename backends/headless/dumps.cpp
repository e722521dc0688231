/*
 * Each dump goes into the OutputFile's stream and then through Ended, which commits it, or
 * discards it and hands back the reason. A picture that cannot be made or a sound too long is
 * refused before the first byte is written.
 */
#include "backends/headless/dumps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "backends/headless/png_file.h"
#include "host/output_file.h"
#include "platform/virtual_pc.h"

namespace kelvane {

namespace {

constexpr int kWavSampleRate = 44100;

// "13 h 31 min 35 s", "2 min 0 s": a length of sound, to the second below.
std::string Duration(double seconds) {
  // The negated comparison catches NaN too, and keeps the cast to long long in range.
  if (!(seconds < 3.6e12)) return "over a billion hours";
  const auto whole = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
  // For 5495 s: 5495 / 60 % 60 = 31 min, 5495 % 60 = 35 s, and 5495 / 3600 = 1 h.
  const std::string minutes =
      std::to_string(whole / 60 % 60) + " min " + std::to_string(whole % 60) + " s";
  return whole >= 3600 ? std::to_string(whole / 3600) + " h " + minutes : minutes;
}

// The file written so far put in place, or `failure` said and the old file kept.
DumpFailure Ended(OutputFile& out, const DumpFailure& failure = std::nullopt) {
  if (!failure) return out.Commit();
  out.Discard();
  return failure;
}

}  // namespace

std::string TextDump(const VirtualPC& pc) {
  std::string out;
  for (int row = 1; row <= VirtualPC::kRows; ++row) {
    std::string text = pc.TextRow(row);
    const std::size_t last = text.find_last_not_of(' ');
    // A row of blanks gives npos and is erased whole; its newline still goes out, so the row count
    // holds.
    text.erase(last == std::string::npos ? 0 : last + 1);
    out += text;
    out += '\n';
  }
  return out;
}

DumpFailure WriteScreenshot(const VirtualPC& pc, OutputFile& out) {
  const std::optional<std::string> png =
      PngBytes(VirtualPC::kWidth, VirtualPC::kHeight, pc.RenderRGB(), PngPixels::kRgb);
  if (!png) return Ended(out, "cannot write " + out.Path() + ": the picture cannot be made");
  out.Stream() << *png;
  return Ended(out);
}

DumpFailure WriteTextDump(const VirtualPC& pc, OutputFile& out) {
  out.Stream() << TextDump(pc);
  return Ended(out);
}

DumpFailure WriteSound(VirtualPC& pc, OutputFile& out) {
  const SoundQueue& sound = pc.Sound();
  if (!sound.FitsInWav(kWavSampleRate)) {
    return Ended(out, "cannot write " + out.Path() + ": " + Duration(sound.EndTime()) +
                          " of sound, more than a WAV file holds (" +
                          Duration(SoundQueue::LongestWavSeconds(kWavSampleRate)) + ")");
  }
  // A failure of the output itself falls through to Commit, whose result is returned; the message
  // here is for a WriteWav that failed while the output had not.
  if (!sound.WriteWav(out.Stream(), kWavSampleRate) && !out.Failure()) {
    return Ended(out, "cannot write " + out.Path() + ": notes of the sound were let go");
  }
  return Ended(out);
}

}  // namespace kelvane
