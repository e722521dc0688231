// The drawing language: a string is drawn or refused; a refused string leaves the screen and
// the pen where they were, and letters mean the same in either case: the strings with their
// case swapped draw the same screen and are refused alike.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

std::vector<uint8_t> Screen(const kelvane::VirtualPC& pc) {
  std::vector<uint8_t> pixels;
  pixels.reserve(kelvane::VirtualPC::kWidth * kelvane::VirtualPC::kHeight);
  for (int y = 0; y < kelvane::VirtualPC::kHeight; ++y) {
    for (int x = 0; x < kelvane::VirtualPC::kWidth; ++x) {
      pixels.push_back(static_cast<uint8_t>(pc.Pixel(x, y)));
    }
  }
  return pixels;
}

std::string SwappedCase(std::string s) {
  for (char& c : s) {
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u));
  }
  return s;
}

// Draws the strings of `input` (separated by line ends) one after another, so that state
// carries over; which of them were refused.
std::vector<bool> DrawAll(kelvane::VirtualPC& pc, const std::string& input) {
  std::vector<bool> refused;
  for (const std::string& commands : kelvane::fuzz::SplitLines(input)) {
    const uint64_t version = pc.ScreenVersion();
    const double x = pc.LastX(), y = pc.LastY();
    try {
      pc.Draw(commands);
      refused.push_back(false);
    } catch (const kelvane::PlatformError&) {
      KELVANE_FUZZ_CHECK(pc.ScreenVersion() == version,
                         "a refused string draws nothing: " + commands);
      KELVANE_FUZZ_CHECK(pc.LastX() == x && pc.LastY() == y,
                         "a refused string leaves the pen: " + commands);
      refused.push_back(true);
    }
  }
  return refused;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  kelvane::fuzz::KeyFeedBackend backend, otherBackend;
  kelvane::VirtualPC pc(backend), other(otherBackend);
  pc.SetGraphicsMode();
  other.SetGraphicsMode();
  const std::vector<bool> refused = DrawAll(pc, input);
  KELVANE_FUZZ_CHECK(DrawAll(other, SwappedCase(input)) == refused, "refused alike in either case");
  KELVANE_FUZZ_CHECK(pc.LastX() == other.LastX() && pc.LastY() == other.LastY(),
                     "the pen ends alike in either case");
  KELVANE_FUZZ_CHECK(Screen(pc) == Screen(other), "the same screen in either case");
  return 0;
}
