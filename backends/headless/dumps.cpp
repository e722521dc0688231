#include "backends/headless/dumps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "backends/headless/png_file.h"
#include "platform/virtual_pc.h"

namespace kelvane {

namespace {

constexpr int kWavSampleRate = 44100;

DumpFailure Written(bool ok, const std::string& path) {
  if (ok) return std::nullopt;
  return CannotWrite(path);
}

// "13 h 31 min 35 s", "2 min 0 s": a length of sound, to the second below.
std::string Duration(double seconds) {
  if (!(seconds < 3.6e12)) return "over a billion hours";
  const auto whole = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
  const std::string minutes =
      std::to_string(whole / 60 % 60) + " min " + std::to_string(whole % 60) + " s";
  return whole >= 3600 ? std::to_string(whole / 3600) + " h " + minutes : minutes;
}

}  // namespace

std::string CannotWrite(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    return "cannot write " + path + ": it is a directory";
  return "cannot write " + path;
}

std::string TextDump(const VirtualPC& pc) {
  std::string out;
  for (int row = 1; row <= VirtualPC::kRows; ++row) {
    std::string text = pc.TextRow(row);
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    out += text;
    out += '\n';
  }
  return out;
}

DumpFailure WriteScreenshot(const VirtualPC& pc, const std::string& path) {
  const std::vector<uint8_t> rgb = pc.RenderRGB();
  if (rgb.size() != static_cast<std::size_t>(VirtualPC::kWidth) * VirtualPC::kHeight * 3) {
    return CannotWrite(path);
  }
  return Written(WritePngFile(path, VirtualPC::kWidth, VirtualPC::kHeight, rgb, PngPixels::kRgb),
                 path);
}

DumpFailure WriteTextDump(const VirtualPC& pc, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << TextDump(pc);
  out.close();
  return Written(static_cast<bool>(out), path);
}

DumpFailure WriteSound(VirtualPC& pc, const std::string& path) {
  const SoundQueue& sound = pc.Sound();
  if (!sound.FitsInWav(kWavSampleRate)) {
    return "cannot write " + path + ": " + Duration(sound.EndTime()) +
           " of sound, more than a WAV file holds (" +
           Duration(SoundQueue::LongestWavSeconds(kWavSampleRate)) + ")";
  }
  return Written(sound.WriteWav(path, kWavSampleRate), path);
}

}  // namespace kelvane
