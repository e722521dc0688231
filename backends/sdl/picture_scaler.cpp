#include "backends/sdl/picture_scaler.h"

#include <algorithm>
#include <cstring>

#include "screen/platform/virtual_pc.h"

namespace kelvane {

namespace {

constexpr int kW = VirtualPC::kWidth;
constexpr int kH = VirtualPC::kHeight;
constexpr std::size_t kRowBytes = static_cast<std::size_t>(kW) * 3;

}  // namespace

std::vector<ScreenBox> PictureScaler::Draw(const std::vector<uint8_t>& rgb, Canvas& canvas,
                                           const ScreenBox& box, bool all) {
  std::vector<ScreenBox> drawn;
  if (rgb.size() != kRowBytes * kH || box.w <= 0 || box.h <= 0) return drawn;
  const ScreenBox clip = canvas.Clip(box);
  if (clip.w <= 0 || clip.h <= 0) return drawn;
  if (last_.size() != rgb.size()) all = true;
  sourceX_.resize(static_cast<std::size_t>(clip.w));
  for (int x = 0; x < clip.w; ++x) {
    sourceX_[static_cast<std::size_t>(x)] =
        static_cast<int>(static_cast<long>(clip.x - box.x + x) * kW / box.w);
  }
  row_.resize(static_cast<std::size_t>(clip.w));
  auto sourceRow = [&](int y) {
    return static_cast<int>(static_cast<long>(y - box.y) * kH / box.h);
  };

  int bandStart = -1;
  auto closeBand = [&](int end) {
    if (bandStart >= 0) drawn.push_back(ScreenBox{clip.x, bandStart, clip.w, end - bandStart});
    bandStart = -1;
  };
  int prepared = -1;  // the picture row now in row_
  for (int y = clip.y; y < clip.y + clip.h; ++y) {
    const int sy = std::clamp(sourceRow(y), 0, kH - 1);
    const uint8_t* src = rgb.data() + static_cast<std::size_t>(sy) * kRowBytes;
    const bool changed =
        all ||
        std::memcmp(src, last_.data() + static_cast<std::size_t>(sy) * kRowBytes, kRowBytes) != 0;
    if (!changed) {
      closeBand(y);
      continue;
    }
    if (bandStart < 0) bandStart = y;
    if (prepared != sy) {
      for (int x = 0; x < clip.w; ++x) {
        const uint8_t* p =
            src + static_cast<std::size_t>(sourceX_[static_cast<std::size_t>(x)]) * 3;
        row_[static_cast<std::size_t>(x)] = canvas.Pack(p[0], p[1], p[2]);
      }
      prepared = sy;
    }
    std::memcpy(canvas.Row(y) + clip.x, row_.data(), row_.size() * sizeof(uint32_t));
  }
  closeBand(clip.y + clip.h);
  last_ = rgb;
  return drawn;
}

}  // namespace kelvane
