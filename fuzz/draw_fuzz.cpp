// The drawing language: a string is drawn or refused; a refused string leaves the screen and
// the pen where they were, and a string drawn leaves only colours 0 and 1 on the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

std::vector<int> Screen(const kelvane::VirtualPC& pc) {
  std::vector<int> pixels;
  for (int y = 0; y < kelvane::VirtualPC::kHeight; ++y) {
    for (int x = 0; x < kelvane::VirtualPC::kWidth; ++x) pixels.push_back(pc.Pixel(x, y));
  }
  return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  kelvane::fuzz::KeyFeedBackend backend;
  kelvane::VirtualPC pc(backend);
  pc.SetGraphicsMode();
  // Strings separated by line ends are drawn one after another, so state carries over.
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string commands = input.substr(start, end - start);
    start = end + 1;
    const uint64_t version = pc.ScreenVersion();
    const double x = pc.LastX(), y = pc.LastY();
    try {
      pc.Draw(commands);
    } catch (const kelvane::PlatformError&) {
      KELVANE_FUZZ_CHECK(pc.ScreenVersion() == version,
                         "a refused string draws nothing: " + commands);
      KELVANE_FUZZ_CHECK(pc.LastX() == x && pc.LastY() == y,
                         "a refused string leaves the pen: " + commands);
    }
  }
  for (int v : Screen(pc)) KELVANE_FUZZ_CHECK(v == 0 || v == 1, "only colours 0 and 1");
  return 0;
}
