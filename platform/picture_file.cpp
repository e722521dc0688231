// Pictures copied between files and the graphics screen's memory.
#include "platform/picture_file.h"

#include <algorithm>

#include "platform/data_file.h"
#include "platform/pixel_bytes.h"
#include "platform/virtual_pc.h"

namespace kelvane {
namespace {

// Converts between the screen's one byte per pixel and the packed, two-bank layout of a picture
// file. EncodePicture packs the pixels behind a header; LoadPicture checks a file and unpacks it
// over pixels_. Both place rows through RowOffset, so a change there alters writing and reading
// together.
constexpr int kBytesPerRow = VirtualPC::kWidth / 8;
constexpr int kOddRowsStart = 8192;
constexpr uint16_t kScreenSegment = 0xB800;

// Where pixel row y starts in screen memory: even rows in the first bank, odd in the second.
int RowOffset(int y) {
  // Row 3 starts at 8192 + 1 * 80 = 8272.
  return (y % 2 == 0 ? 0 : kOddRowsStart) + (y / 2) * kBytesPerRow;
}

void PutWord(std::vector<uint8_t>& out, uint16_t w) {
  out.push_back(static_cast<uint8_t>(w & 0xFF));
  out.push_back(static_cast<uint8_t>(w >> 8));
}

}  // namespace

std::vector<uint8_t> EncodePicture(const VirtualPC& pc) {
  std::vector<uint8_t> out;
  out.reserve(kPictureHeaderBytes + kPictureMemoryBytes);
  out.push_back(kPictureMark);
  PutWord(out, kScreenSegment);
  PutWord(out, 0);
  PutWord(out, static_cast<uint16_t>(kPictureMemoryBytes));
  // Zeroes the picture area behind the 7 header bytes: the loop below only ORs bits in, and the
  // bytes after each bank's last row stay 0.
  out.resize(kPictureHeaderBytes + kPictureMemoryBytes, 0);
  for (int y = 0; y < VirtualPC::kHeight; ++y) {
    for (int x = 0; x < VirtualPC::kWidth; ++x) {
      if (pc.Pixel(x, y)) {
        // Pixel x = 10 lands in byte 1 of its row with mask 0x80 >> 2 = 0x20.
        out[static_cast<std::size_t>(kPictureHeaderBytes + RowOffset(y) + x / 8)] |=
            static_cast<uint8_t>(0x80u >> (x % 8));
      }
    }
  }
  return out;
}

void VirtualPC::LoadPicture(const std::string& name) {
  const std::optional<std::string> file =
      ReadDataFile(options_.dataDir, name, kPictureMaximumFileBytes);
  if (!file) throw PlatformError(name + ": file not found");
  const std::string& bytes = *file;
  // The cast matters where char is signed: byte 253 would otherwise compare as -3.
  if (bytes.empty() || static_cast<uint8_t>(bytes[0]) != kPictureMark) {
    throw PlatformError(name + ": not a picture file (its first byte is not 253)");
  }
  if (static_cast<int>(bytes.size()) < kPictureHeaderBytes) {
    throw PlatformError(name + ": picture file too short");
  }
  // Low byte first: 0x00, 0x40 gives 16384. The segment and offset words are not checked.
  const int lengthWord =
      static_cast<uint8_t>(bytes[5]) | (static_cast<int>(static_cast<uint8_t>(bytes[6])) << 8);
  const int held = static_cast<int>(bytes.size()) - kPictureHeaderBytes;
  // Bytes beyond the stated length are accepted and ignored.
  if (held < lengthWord) {
    throw PlatformError(name + ": picture file truncated (" + std::to_string(held) +
                        " bytes of picture, its header says " + std::to_string(lengthWord) + ")");
  }
  // Together with the check above, this bounds the loop below: its highest index is 8192 + 99 * 80
  // + 79 = 16191. Every throw comes before the first pixel is written, so a refused file leaves
  // the screen unchanged.
  if (lengthWord < kPictureMinimumBytes) {
    throw PlatformError(name + ": picture file too short (" + std::to_string(lengthWord) +
                        " bytes of picture, at least " + std::to_string(kPictureMinimumBytes) +
                        " needed)");
  }
  // Every pixel row lies within the bytes held; memory past the last row shows nothing.
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = &pixels_[static_cast<std::size_t>(y * kWidth)];
    for (int xb = 0; xb < kBytesPerRow; ++xb) {
      const int at = RowOffset(y) + xb;
      const auto b =
          static_cast<uint8_t>(bytes[static_cast<std::size_t>(kPictureHeaderBytes + at)]);
      SpreadPixelByte(b, row + 8 * xb);
    }
  }
  Touch();
}

}  // namespace kelvane
