// The picture loader: a file is loaded or refused; a picture that loads, encoded and loaded
// again, gives the same screen.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/picture_file.h"

namespace {

// Pixels go in row by row from the top left, pixel (x, y) at index y * kWidth + x, so two screens
// compare equal only when every pixel agrees.
std::vector<int> Screen(const kelvane::VirtualPC& pc) {
  std::vector<int> pixels;
  pixels.reserve(kelvane::VirtualPC::kWidth * kelvane::VirtualPC::kHeight);
  for (int y = 0; y < kelvane::VirtualPC::kHeight; ++y) {
    for (int x = 0; x < kelvane::VirtualPC::kWidth; ++x) pixels.push_back(pc.Pixel(x, y));
  }
  return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using kelvane::VirtualPC;
  // The fuzz input becomes the whole file, header included, so a malformed header or a short body
  // reaches the loader as it stands; an input of no bytes makes an empty file.
  kelvane::fuzz::WriteDataFile("PICTURE.HVN",
                               std::string_view(reinterpret_cast<const char*>(data), size));
  kelvane::fuzz::KeyFeedBackend backend;
  kelvane::PlatformOptions options;
  options.dataDir = kelvane::fuzz::PrivateDataDir();
  VirtualPC pc(backend, options);
  pc.SetGraphicsMode();
  pc.Line(0, 0, 639, 199);  // something the picture must cover
  try {
    pc.LoadPicture("PICTURE.HVN");
  } catch (const kelvane::PlatformError&) {
    return 0;
  }
  const std::vector<int> loaded = Screen(pc);
  const std::vector<uint8_t> encoded = kelvane::EncodePicture(pc);
  KELVANE_FUZZ_CHECK(encoded.size() == kelvane::kPictureHeaderBytes + kelvane::kPictureMemoryBytes,
                     "an encoded picture holds the whole memory");
  kelvane::fuzz::WriteDataFile(
      "AGAIN.HVN", std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()));
  // A second machine starts without the first one's pixels, so a match can come only from the
  // encoded file. Its load stands outside the try: a refusal of what EncodePicture wrote escapes
  // as an exception and counts as a failure.
  kelvane::fuzz::KeyFeedBackend otherBackend;
  VirtualPC other(otherBackend, options);
  other.SetGraphicsMode();
  other.LoadPicture("AGAIN.HVN");
  KELVANE_FUZZ_CHECK(Screen(other) == loaded, "the encoded picture loads as the same screen");
  return 0;
}
