#include "backends/headless/dumps.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "backends/headless/png_file.h"
#include "screen/platform/virtual_pc.h"

namespace kelvane {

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

bool WriteScreenshot(const VirtualPC& pc, const std::string& path) {
  const std::vector<uint8_t> rgb = pc.RenderRGB();
  if (rgb.size() != static_cast<std::size_t>(VirtualPC::kWidth) * VirtualPC::kHeight * 3) {
    return false;
  }
  return WritePngFile(path, VirtualPC::kWidth, VirtualPC::kHeight, rgb, PngPixels::kRgb);
}

bool WriteTextDump(const VirtualPC& pc, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << TextDump(pc);
  out.close();
  return static_cast<bool>(out);
}

bool WriteSound(VirtualPC& pc, const std::string& path) {
  return pc.Sound().WriteWav(path);
}

}  // namespace kelvane
