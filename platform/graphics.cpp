// The graphics screen: 640x200 pixels of one bit, with lines, boxes, points and flood fill.
// Every coordinate is rounded to the nearest pixel (halves away from zero) and whatever falls
// outside the screen is clipped away.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/line_walk.h"
#include "platform/numbers.h"
#include "platform/pixel_coord.h"
#include "platform/pixel_runs.h"
#include "platform/virtual_pc.h"

namespace kelvane {
namespace {

// Lines longer than this are first cut down to a band round the screen, so that a wild
// coordinate cannot make the plotter walk millions of pixels off screen.
constexpr long kLongLine = 1L << 16;

// Cuts the segment to the rectangle [lo, hi] (Liang-Barsky); false when nothing is left.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double lo, double hiX,
                 double hiY) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - lo, hiX - x1, y1 - lo, hiY - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = ax;
  y1 = ay;
  return true;
}

// The runs of a line that lies wholly on the screen, walked from its left end down the
// screen (kRowStep one row) or up it (minus one): `major` steps along its longer axis and
// `minor` across (0 < minor <= major). Bresenham's walk steps along on every pixel and across
// on some; the pixels between two steps across are one run (a piece of a row when the line
// lies along x, of a column when it stands along y). With q and r the quotient and remainder
// of major by minor, every run but the first and the last is q or q + 1 pixels long as the
// error term says; the first holds the pixels up to its first step across, the last whatever
// is left up to the line's end.
template <bool kAlongX, long kRowStep>
class LineRuns {
 public:
  static constexpr long kAlong = kAlongX ? 1 : kRowStep;  // from a pixel of a run to the next
  static constexpr long kAcross = kAlongX ? kRowStep : 1;

  LineRuns(uint8_t* start, long major, long minor)
      : at_(start),
        q_(static_cast<long>(static_cast<unsigned>(major) / static_cast<unsigned>(minor))),
        r2_(2 * (major - q_ * minor)),
        minor2_(2 * minor) {
    // The error term (twice Bresenham's error, its sign turned for a line along y, less major)
    // starts at major - 2 minor, falls by 2 minor a pixel along and rises by 2 major a step
    // across, which comes after the first pixel where it is no longer above zero: the first
    // run is major / (2 minor) pixels, rounded up.
    run_ = q_ % 2 == 0 ? q_ / 2 + (r2_ > 0 ? 1 : 0) : (q_ + 1) / 2;
    error_ = major - minor2_ * run_;
  }
  uint8_t* At() const { return at_; }
  long Length() const { return run_; }
  // On to the next run (past the last one, only the place is of use).
  void Next() {
    at_ += run_ * kAlong + kAcross;
    error_ += r2_;
    if (error_ > 0) {
      run_ = q_ + 1;
      error_ -= minor2_;
    } else {
      run_ = q_;
    }
  }
  // The last run: from here to the line's end `last`.
  void Last(const uint8_t* last) { run_ = (last - at_) / kAlong + 1; }

 private:
  uint8_t* at_;
  long q_, r2_, minor2_;
  long run_ = 0, error_ = 0;  // this run's length; the error at its last pixel
};

// Walks a sloping line that lies wholly on the screen by its runs (see LineRuns) from `at` to
// `last`, setting `v`. Runs are looked at only until the first one that changes; true when
// one did.
template <bool kAlongX, long kRowStep>
bool WalkOnScreen(uint8_t* at, const uint8_t* last, long major, long minor, uint8_t v) {
  using Runs = LineRuns<kAlongX, kRowStep>;
  Runs runs(at, major, minor);
  const uint64_t word = PixelWord(v);
  auto holds = [&] {
    if constexpr (kAlongX) {
      return RunHolds(runs.At(), static_cast<std::size_t>(runs.Length()), word);
    } else {
      const uint8_t* p = runs.At();
      for (long n = runs.Length(); n > 0; --n, p += Runs::kAlong) {
        if (*p != v) return false;
      }
      return true;
    }
  };
  auto set = [&] {
    if constexpr (kAlongX) {
      SetRun(runs.At(), static_cast<std::size_t>(runs.Length()), word);
    } else {
      // Runs down a column are mostly short: those of up to four pixels are set without a loop.
      uint8_t* const p = runs.At();
      constexpr long k = Runs::kAlong;
      switch (const long n = runs.Length(); n) {
        case 4:
          p[3 * k] = v;
          [[fallthrough]];
        case 3:
          p[2 * k] = v;
          [[fallthrough]];
        case 2:
          p[k] = v;
          [[fallthrough]];
        case 1:
          p[0] = v;
          break;
        default:
          for (long i = 0; i < n; ++i) p[i * k] = v;
      }
    }
  };
  long across = minor;  // the runs before the last
  for (; across > 0; --across, runs.Next()) {
    if (!holds()) break;
  }
  if (across == 0) {
    runs.Last(last);
    if (holds()) return false;
    set();
    return true;
  }
  for (; across > 0; --across, runs.Next()) set();
  runs.Last(last);
  set();
  return true;
}

}  // namespace

int VirtualPC::Pixel(int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return 0;
  return pixels_[static_cast<std::size_t>(y * kWidth + x)];
}

void VirtualPC::PixelLine(long x1, long y1, long x2, long y2, int colour) {
  // A negative coordinate is a huge one unsigned: one compare each keeps the line on screen.
  if (static_cast<unsigned long>(x1) >= kWidth || static_cast<unsigned long>(x2) >= kWidth ||
      static_cast<unsigned long>(y1) >= kHeight || static_cast<unsigned long>(y2) >= kHeight) {
    ClippedPixelLine(x1, y1, x2, y2, colour);
    return;
  }
  // Always walk from the same end, so that a line drawn backwards (as when a figure is
  // erased) lights exactly the same pixels.
  if (x1 > x2 || (x1 == x2 && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const uint8_t v = colour != 0 ? 1 : 0;
  uint8_t* at = &pixels_[static_cast<std::size_t>(y1 * kWidth + x1)];
  const long dx = x2 - x1, dy = std::labs(y2 - y1);
  if (dy == 0) {  // a row (or a point): one run of pixels
    const uint64_t word = PixelWord(v);
    const auto n = static_cast<std::size_t>(dx + 1);
    if (!RunHolds(at, n, word)) {
      SetRun(at, n, word);
      Touch();
    }
    return;
  }
  if (dx == 0) {  // a column, walked down: looked at until the first pixel that changes
    const uint8_t* const last = &pixels_[static_cast<std::size_t>(y2 * kWidth + x2)];
    for (; *at == v; at += kWidth) {
      if (at == last) return;
    }
    for (;; at += kWidth) {
      *at = v;
      if (at == last) break;
    }
    Touch();
    return;
  }
  const uint8_t* const last = &pixels_[static_cast<std::size_t>(y2 * kWidth + x2)];
  bool changed;
  if (y1 < y2) {
    changed = dx >= dy ? WalkOnScreen<true, kWidth>(at, last, dx, dy, v)
                       : WalkOnScreen<false, kWidth>(at, last, dy, dx, v);
  } else {
    changed = dx >= dy ? WalkOnScreen<true, -kWidth>(at, last, dx, dy, v)
                       : WalkOnScreen<false, -kWidth>(at, last, dy, dx, v);
  }
  if (changed) Touch();
}

void VirtualPC::ClippedPixelLine(long x1, long y1, long x2, long y2, int colour) {
  if (std::max(std::labs(x2 - x1), std::labs(y2 - y1)) > kLongLine) {
    double ax = static_cast<double>(x1), ay = static_cast<double>(y1);
    double bx = static_cast<double>(x2), by = static_cast<double>(y2);
    if (!ClipSegment(ax, ay, bx, by, -kLongLine / 4, kLongLine / 4, kLongLine / 4)) return;
    x1 = RoundNearest(ax);
    y1 = RoundNearest(ay);
    x2 = RoundNearest(bx);
    y2 = RoundNearest(by);
  }
  // Each pixel of the walk clipped on its own.
  WalkLine(x1, y1, x2, y2, kWidth, [&](long x, long y, long) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
      SetPixel(static_cast<int>(x), static_cast<int>(y), colour);
    }
  });
}

void VirtualPC::Line(double x1, double y1, double x2, double y2, int colour) {
  GraphicsColour(colour, "LINE");
  if (x1 == x2 && y1 == y2) {  // a point, as the game often draws (rounded, it fits an int)
    SetPixel(static_cast<int>(PixelCoord(x2)), static_cast<int>(PixelCoord(y2)), colour);
  } else {
    PixelLine(PixelCoord(x1), PixelCoord(y1), PixelCoord(x2), PixelCoord(y2), colour);
  }
  lastX_ = x2;
  lastY_ = y2;
}

void VirtualPC::LineTo(double x2, double y2, int colour) {
  Line(lastX_, lastY_, x2, y2, colour);
}

namespace {

// PixelCoord of a whole number: itself, held at a billion pixels far off the screen.
long WholeCoord(long v) {
  constexpr long kFar = 1'000'000'000;
  return v > kFar ? kFar : (v < -kFar ? -kFar : v);
}

}  // namespace

void VirtualPC::PenLine(long x1, long y1, long x2, long y2, int colour) {
  GraphicsColour(colour, "LINE");
  if (x1 == x2 && y1 == y2) {
    SetPixel(static_cast<int>(WholeCoord(x2)), static_cast<int>(WholeCoord(y2)), colour);
  } else {
    PixelLine(WholeCoord(x1), WholeCoord(y1), WholeCoord(x2), WholeCoord(y2), colour);
  }
  lastX_ = static_cast<double>(x2);
  lastY_ = static_cast<double>(y2);
}

void VirtualPC::PenLineTo(long x2, long y2, int colour) {
  // From the last point as Line rounds it (a point the same pixel as the end lights just it,
  // as a line of one pixel would).
  PenLine(PixelCoord(lastX_), PixelCoord(lastY_), x2, y2, colour);
}

void VirtualPC::Box(double x1, double y1, double x2, double y2, int colour) {
  GraphicsColour(colour, "LINE");
  const long ax = PixelCoord(x1), ay = PixelCoord(y1);
  const long bx = PixelCoord(x2), by = PixelCoord(y2);
  PixelLine(ax, ay, bx, ay, colour);
  PixelLine(bx, ay, bx, by, colour);
  PixelLine(bx, by, ax, by, colour);
  PixelLine(ax, by, ax, ay, colour);
  lastX_ = x2;
  lastY_ = y2;
}

void VirtualPC::FilledBox(double x1, double y1, double x2, double y2, int colour) {
  GraphicsColour(colour, "LINE");
  const long left = std::max(0L, std::min(PixelCoord(x1), PixelCoord(x2)));
  const long right = std::min<long>(kWidth - 1, std::max(PixelCoord(x1), PixelCoord(x2)));
  const long top = std::max(0L, std::min(PixelCoord(y1), PixelCoord(y2)));
  const long bottom = std::min<long>(kHeight - 1, std::max(PixelCoord(y1), PixelCoord(y2)));
  if (left <= right && top <= bottom) {
    const uint64_t word = PixelWord(colour != 0 ? 1 : 0);
    SetRows(&pixels_[static_cast<std::size_t>(top * kWidth + left)],
            static_cast<std::size_t>(bottom - top + 1), static_cast<std::size_t>(right - left + 1),
            kWidth, word);
    Touch();
  }
  lastX_ = x2;
  lastY_ = y2;
}

void VirtualPC::Plot(double x, double y, int colour) {
  GraphicsColour(colour, "PSET");
  SetPixel(static_cast<int>(PixelCoord(x)), static_cast<int>(PixelCoord(y)), colour);
  lastX_ = x;
  lastY_ = y;
}

void VirtualPC::Paint(double x, double y, int fill, int border) {
  GraphicsColour(fill, "PAINT");
  GraphicsColour(border, "PAINT border");
  const long sx = PixelCoord(x), sy = PixelCoord(y);
  lastX_ = x;
  lastY_ = y;
  if (sx < 0 || sx >= kWidth || sy < 0 || sy >= kHeight) return;
  const auto edge = static_cast<uint8_t>(border);
  const auto paint = static_cast<uint8_t>(fill);
  // On a screen of two colours the region is every pixel that is not the border colour; when
  // the fill differs from the border, that region already has the fill's colour.
  if (paint != edge) return;
  auto at = [this](long px, long py) -> uint8_t& {
    return pixels_[static_cast<std::size_t>(py * kWidth + px)];
  };
  if (at(sx, sy) == edge) return;
  const uint64_t edgeWord = PixelWord(edge);
  // Span fill with an explicit stack: each entry is a pixel whose whole run is filled.
  std::vector<std::pair<int, int>>& stack = paintStack_;
  stack.clear();
  stack.emplace_back(static_cast<int>(sx), static_cast<int>(sy));
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    if (at(px, py) == edge) continue;
    int left = px, right = px;
    while (left > 0 && at(left - 1, py) != edge) --left;
    while (right < kWidth - 1 && at(right + 1, py) != edge) ++right;
    const auto width = static_cast<std::size_t>(right - left + 1);
    SetRun(&at(left, py), width, edgeWord);  // the fill's colour is the border's
    for (int ny : {py - 1, py + 1}) {
      if (ny < 0 || ny >= kHeight) continue;
      if (RunHolds(&at(left, ny), width, edgeWord)) continue;  // all border: nothing to reach
      bool inRun = false;
      for (int i = left; i <= right; ++i) {
        const bool open = at(i, ny) != edge;
        if (open && !inRun) stack.emplace_back(i, ny);
        inRun = open;
      }
    }
  }
  Touch();
}

}  // namespace kelvane
