/*
 * Scales an RGB picture into a box of a 32-bit pixel target, each pixel shown being the
 * area-weighted mean of the picture pixels it covers. Draw clips the box to the target and, when
 * box, clip or target differ from the last call, rebuilds the weights of both axes. ScaleRow then
 * scales picture rows across into rows_, and Draw blends those rows down and packs them into the
 * target. rows_ lives on between calls, so a caller must name each picture row changed since the
 * last one, or its old colours stay. The boxes returned are the bands of the target that were
 * written.
 */
#include "backends/controls/area_scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/virtual_pc.h"

namespace kelvane {

namespace {

constexpr int kW = VirtualPC::kWidth;
constexpr int kH = VirtualPC::kHeight;
constexpr std::size_t kRowBytes = static_cast<std::size_t>(kW) * 3;

bool SameBox(const ScreenBox& a, const ScreenBox& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameTarget(const ScaleTarget& a, const ScaleTarget& b) {
  return a.pixels == b.pixels && a.width == b.width && a.height == b.height &&
         a.pitchBytes == b.pitchBytes && a.redShift == b.redShift && a.greenShift == b.greenShift &&
         a.blueShift == b.blueShift && a.fixedBits == b.fixedBits;
}

}  // namespace

// Fills the tables for `length` pixels shown, starting `from` pixels into the box, so a clipped
// box keeps the weights of the whole one. With a picture of 3 and a box of 2, pixel 0 spans [0, 3)
// over picture pixels 2 long: it takes pixel 0 for two thirds and pixel 1 for one third.
void AreaScaler::Axis::Build(int pictureSize, int boxSize, int from, int length) {
  first.assign(static_cast<std::size_t>(length), 0);
  count.assign(static_cast<std::size_t>(length), 0);
  offset.assign(static_cast<std::size_t>(length), 0);
  weights.clear();
  // In units where a picture pixel is boxSize long and a pixel shown pictureSize long, both
  // whole numbers: pixel p shown spans [p * n, (p + 1) * n).
  const long long n = pictureSize;
  const long long l = boxSize;
  for (int k = 0; k < length; ++k) {
    const long long lo = static_cast<long long>(from + k) * n;
    const long long hi = lo + n;
    const long long i0 = lo / l;
    // The span leaves out hi itself, so hi - 1 keeps a pixel that ends on a picture pixel's edge
    // from taking in the next one with no weight.
    const long long i1 = std::min((hi - 1) / l, n - 1);
    const auto at = static_cast<std::size_t>(k);
    first[at] = static_cast<int>(i0);
    count[at] = static_cast<int>(i1 - i0 + 1);
    offset[at] = weights.size();
    // Rounded from the running sum, so that the weights of a pixel add up to kWhole exactly.
    long long covered = 0;
    long long given = 0;
    for (long long i = i0; i <= i1; ++i) {
      covered += std::min((i + 1) * l, hi) - std::max(i * l, lo);
      // At the last picture pixel covered equals n, so upTo comes to kWhole whatever the earlier
      // roundings were.
      const long long upTo = (covered * kWhole + n / 2) / n;
      weights.push_back(static_cast<uint16_t>(upTo - given));
      given = upTo;
    }
  }
}

// Needs across_, clip_ and the size of rows_ to be set already, as row y is placed by clip_.w.
void AreaScaler::ScaleRow(const std::vector<uint8_t>& rgb, int y) {
  const uint8_t* src = rgb.data() + static_cast<std::size_t>(y) * kRowBytes;
  uint8_t* out = rows_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(clip_.w) * 3;
  for (std::size_t x = 0; x < static_cast<std::size_t>(clip_.w); ++x, out += 3) {
    const uint8_t* p = src + static_cast<std::size_t>(across_.first[x]) * 3;
    // One picture pixel covers it all, so its colour is copied exactly and the weight is not read.
    if (across_.count[x] == 1) {
      std::memcpy(out, p, 3);
      continue;
    }
    const uint16_t* w = &across_.weights[across_.offset[x]];
    // Starting from half makes the shift below round to the nearest value instead of down.
    uint32_t r = kWhole / 2;
    uint32_t g = kWhole / 2;
    uint32_t b = kWhole / 2;
    for (int k = 0; k < across_.count[x]; ++k, p += 3) {
      r += uint32_t{w[k]} * p[0];
      g += uint32_t{w[k]} * p[1];
      b += uint32_t{w[k]} * p[2];
    }
    out[0] = static_cast<uint8_t>(r >> kShift);
    out[1] = static_cast<uint8_t>(g >> kShift);
    out[2] = static_cast<uint8_t>(b >> kShift);
  }
}

std::vector<ScreenBox> AreaScaler::Draw(const std::vector<uint8_t>& rgb,
                                        const std::vector<int>& changedRows,
                                        const ScaleTarget& target, const ScreenBox& box, bool all) {
  std::vector<ScreenBox> drawn;
  if (rgb.size() != kRowBytes * kH || box.w <= 0 || box.h <= 0 || target.pixels == nullptr) {
    return drawn;
  }
  // A box at x -10, 100 wide, on a target 80 wide is clipped to x 0 and width 80; the across table
  // then starts 10 pixels into the box.
  const int x0 = std::clamp(box.x, 0, target.width);
  const int y0 = std::clamp(box.y, 0, target.height);
  const ScreenBox clip{x0, y0, std::clamp(box.x + box.w, 0, target.width) - x0,
                       std::clamp(box.y + box.h, 0, target.height) - y0};
  if (clip.w <= 0 || clip.h <= 0) return drawn;
  if (!ready_ || !SameBox(box, box_) || !SameBox(clip, clip_) || !SameTarget(target, target_)) {
    box_ = box;
    clip_ = clip;
    target_ = target;
    across_.Build(kW, box.w, clip.x - box.x, clip.w);
    down_.Build(kH, box.h, clip.y - box.y, clip.h);
    rows_.assign(static_cast<std::size_t>(clip.w) * 3 * kH, 0);
    line_.resize(static_cast<std::size_t>(clip.w));
    ready_ = true;
    // rows_ has just been cleared and resized, so changedRows alone would leave the other rows
    // black.
    all = true;
  }
  redraw_.assign(kH, all ? 1 : 0);
  if (all) {
    for (int y = 0; y < kH; ++y) ScaleRow(rgb, y);
  } else {
    for (int y : changedRows) {
      // Rows outside the picture are passed over, and a row named twice is scaled once.
      if (y < 0 || y >= kH || redraw_[static_cast<std::size_t>(y)] != 0) continue;
      redraw_[static_cast<std::size_t>(y)] = 1;
      ScaleRow(rgb, y);
    }
  }

  const std::size_t w = static_cast<std::size_t>(clip.w);
  auto pack = [&](const uint8_t* p) {
    return (uint32_t{p[0]} << target.redShift) | (uint32_t{p[1]} << target.greenShift) |
           (uint32_t{p[2]} << target.blueShift) | target.fixedBits;
  };
  int bandStart = -1;
  // `end` is the first row past the band. Rows 4, 5, 6 and 9 redrawn give one box at y 4 of height
  // 3 and one at y 9 of height 1.
  auto closeBand = [&](int end) {
    if (bandStart >= 0) drawn.push_back(ScreenBox{clip.x, bandStart, clip.w, end - bandStart});
    bandStart = -1;
  };
  for (int k = 0; k < clip.h; ++k) {
    const auto at = static_cast<std::size_t>(k);
    const int first = down_.first[at];
    const int count = down_.count[at];
    // One changed picture row is enough to blend the shown row again; the unchanged ones it also
    // covers are still in rows_.
    const bool changed = std::any_of(redraw_.begin() + first, redraw_.begin() + first + count,
                                     [](uint8_t r) { return r != 0; });
    const int y = clip.y + k;
    if (!changed) {
      closeBand(y);
      continue;
    }
    if (bandStart < 0) bandStart = y;
    const uint8_t* src = rows_.data() + static_cast<std::size_t>(first) * w * 3;
    if (count == 1) {
      for (std::size_t x = 0; x < w; ++x) line_[x] = pack(src + x * 3);
    } else {
      const uint16_t* weight = &down_.weights[down_.offset[at]];
      for (std::size_t x = 0; x < w; ++x) {
        uint32_t sum[3] = {kWhole / 2, kWhole / 2, kWhole / 2};
        for (int t = 0; t < count; ++t) {
          const uint8_t* p = src + (static_cast<std::size_t>(t) * w + x) * 3;
          for (int c = 0; c < 3; ++c) sum[c] += uint32_t{weight[t]} * p[c];
        }
        const uint8_t rgbOut[3] = {static_cast<uint8_t>(sum[0] >> kShift),
                                   static_cast<uint8_t>(sum[1] >> kShift),
                                   static_cast<uint8_t>(sum[2] >> kShift)};
        line_[x] = pack(rgbOut);
      }
    }
    // The pitch counts bytes, so the step down is made on a byte pointer before the cast to
    // pixels.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * target.pitchBytes);
    std::memcpy(row + clip.x, line_.data(), w * sizeof(uint32_t));
  }
  // Closes a band that runs to the last row, which no unchanged row has ended.
  closeBand(clip.y + clip.h);
  return drawn;
}

}  // namespace kelvane
