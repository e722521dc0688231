// The picture file format: a 7-byte header (byte 253, then the little-endian 16-bit words
// segment, offset and length) and the graphics screen's memory: the even pixel rows in the
// first 8192 bytes and the odd rows from byte 8192 on, 80 bytes a row, one bit a pixel with the
// most significant bit leftmost.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

class VirtualPC;

constexpr uint8_t kPictureMark = 253;
constexpr int kPictureHeaderBytes = 7;
constexpr int kPictureMemoryBytes = 16384;
// The shortest picture accepted: the last odd pixel row ends at byte 8192 + 100 x 80.
constexpr int kPictureMinimumBytes = 16192;
// The longest picture file: the header and as many bytes as its length word can say.
constexpr int kPictureMaximumFileBytes = kPictureHeaderBytes + 65535;

// The graphics screen of `pc` as a picture file, with the full 16384 bytes of memory.
std::vector<uint8_t> EncodePicture(const VirtualPC& pc);

}  // namespace kelvane
