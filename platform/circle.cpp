// Circles, ellipses and arcs. The screen's pixels are taller than wide, so a circle that
// looks round has a vertical radius of about 107/256 of its horizontal one.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/elementary.h"
#include "platform/ellipse_shapes.h"
#include "platform/line_walk.h"
#include "platform/numbers.h"
#include "platform/pixel_coord.h"
#include "platform/virtual_pc.h"

namespace kelvane {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Angles computed in single precision may pass 2 pi by a hair.
constexpr double kAngleSlack = 1e-4;
// The largest radius the old machine's whole numbers could hold.
constexpr double kLargestRadius = 32767;

// Outline distances are rounded with halves toward the centre, so that a radius of exactly
// n + 0.5 does not leave one pixel standing alone at the top of the curve.
long RoundOutline(double v) {
  const long m = static_cast<long>(std::ceil(std::fabs(v) - 0.5));
  return v < 0 ? -m : m;
}

// Appends the pixels of a short step from a to b (b included, a not), so that a chain of
// points becomes an unbroken line.
void AppendStep(std::vector<Offset>& out, Offset a, Offset b) {
  const long dx = std::labs(b.dx - a.dx), dy = -std::labs(b.dy - a.dy);
  const long sx = a.dx < b.dx ? 1 : -1, sy = a.dy < b.dy ? 1 : -1;
  long err = dx + dy;
  while (a.dx != b.dx || a.dy != b.dy) {
    const long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      a.dx += sx;
    }
    if (e2 <= dx) {
      err += dx;
      a.dy += sy;
    }
    out.push_back(a);
  }
}

// The outline of an ellipse with radii rx, ry about the origin, screen y down, into `points`
// (`chain`, `steep` and `quarter` hold the work; all keep their room for the next). One quarter is
// traced from the top to the right end, stepping one pixel along x where the curve is flat and
// along y where it is steep, so the outline is one pixel thick; where the two halves of the
// quarter meet, the chain is closed with a short step. The quarter is then mirrored.
void EllipseOutline(double rx, double ry, std::vector<Offset>& points, std::vector<Offset>& chain,
                    std::vector<Offset>& steep, std::vector<Offset>& quarter) {
  chain.clear();
  steep.clear();
  quarter.clear();
  points.clear();
  const double rx2 = rx * rx, ry2 = ry * ry;
  for (long dx = 0; dx <= static_cast<long>(std::floor(rx)); ++dx) {
    const double y = ry * std::sqrt(std::max(0.0, 1.0 - (dx * dx) / rx2));
    if (ry2 * dx > rx2 * y) break;  // steep from here on
    chain.push_back({dx, RoundOutline(y)});
  }
  for (long dy = 0; dy <= static_cast<long>(std::floor(ry)); ++dy) {
    const double x = rx * std::sqrt(std::max(0.0, 1.0 - (dy * dy) / ry2));
    if (rx2 * dy >= ry2 * x) break;  // flat from here on: traced above
    steep.push_back({RoundOutline(x), dy});
  }
  for (auto it = steep.rbegin(); it != steep.rend(); ++it) chain.push_back(*it);
  if (chain.empty()) return;
  quarter.push_back(chain.front());
  for (std::size_t i = 1; i < chain.size(); ++i) AppendStep(quarter, chain[i - 1], chain[i]);

  points.reserve(quarter.size() * 4);
  for (const Offset& p : quarter) {
    for (long sx : {1L, -1L}) {
      for (long sy : {1L, -1L}) points.push_back({sx * p.dx, -sy * p.dy});
    }
  }
}

// The angle of an outline point, counter-clockwise from +x with y up, measured on the ellipse
// as if it were a circle (the angle that reaches the point as (rx cos t, -ry sin t)).
double OutlineAngle(Offset p, double rx, double ry) {
  if (ry <= 0.0) return p.dx >= 0 ? 0.0 : kTwoPi / 2;
  if (rx <= 0.0) return p.dy <= 0 ? kTwoPi / 4 : 3 * kTwoPi / 4;
  double t = Atan2(-static_cast<double>(p.dy) * rx, static_cast<double>(p.dx) * ry);
  if (t < 0) t += kTwoPi;
  return t;
}

double ArcAngle(double value) {
  double a = std::fabs(value);
  if (a > kTwoPi + kAngleSlack) {
    throw IllegalFunctionCall("CIRCLE angle " + std::to_string(value));
  }
  return std::min(a, kTwoPi);
}

}  // namespace

EllipseShapes::EllipseShapes() {
  for (CircleFigure& figure : figures_) figure.pixels.reserve(kFigurePixels);
  for (EllipseShape& shape : kept_) {
    shape.points.reserve(kFigurePixels);
    shape.steps.reserve(kFigurePixels);
    shape.angles.reserve(kFigurePixels);
  }
  for (std::vector<Offset>* work : {&chain_, &steep_, &quarter_, &sortedPoints_}) {
    work->reserve(kFigurePixels);
  }
  sortedSteps_.reserve(kFigurePixels);
  order_.reserve(kFigurePixels);
}

EllipseShape& EllipseShapes::Get(double rx, double ry, bool withAngles) {
  // No two kept shapes have the same radii: the one asked for last is looked at first.
  EllipseShape* shape = nullptr;
  if (kept_[last_].rx == rx && kept_[last_].ry == ry) {
    shape = &kept_[last_];
  } else {
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      if (kept_[i].rx == rx && kept_[i].ry == ry) {
        shape = &kept_[i];
        last_ = i;
      }
    }
  }
  if (shape == nullptr) {
    last_ = next_;
    shape = &kept_[next_];
    next_ = (next_ + 1) % kept_.size();
    shape->rx = rx;
    shape->ry = ry;
    EllipseOutline(rx, ry, shape->points, chain_, steep_, quarter_);
    shape->steps.clear();
    shape->reachX = shape->reachY = 0;
    for (const Offset& p : shape->points) {
      shape->steps.push_back(p.dy * VirtualPC::kWidth + p.dx);
      shape->reachX = std::max(shape->reachX, std::labs(p.dx));
      shape->reachY = std::max(shape->reachY, std::labs(p.dy));
    }
    shape->angles.clear();
  }
  if (withAngles && shape->angles.size() != shape->points.size()) {
    // The points in order of angle, so that an arc is one or two runs of them.
    std::vector<std::pair<double, std::size_t>>& order = order_;
    order.clear();
    for (std::size_t i = 0; i < shape->points.size(); ++i) {
      order.emplace_back(OutlineAngle(shape->points[i], rx, ry), i);
    }
    std::sort(order.begin(), order.end());
    std::vector<Offset>& points = sortedPoints_;
    std::vector<long>& steps = sortedSteps_;
    points.clear();
    steps.clear();
    shape->angles.clear();
    for (const auto& [angle, i] : order) {
      shape->angles.push_back(angle);
      points.push_back(shape->points[i]);
      steps.push_back(shape->steps[i]);
    }
    std::swap(shape->points, points);
    std::swap(shape->steps, steps);
  }
  return *shape;
}

CircleFigure& EllipseShapes::FigurePlace(const CircleCall& call) {
  // Each call has one place, picked by a mix of all its values.
  auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);  // (std::bit_cast is missing from some builds' libraries)
    return b;
  };
  const uint64_t mixed = static_cast<uint64_t>(call.cx) * 0x9E3779B97F4A7C15u ^
                         static_cast<uint64_t>(call.cy) * 0xC2B2AE3D27D4EB4Fu ^ bits(call.rx) ^
                         bits(call.ry) * 3 ^ bits(call.start) * 5 ^ bits(call.end) * 7 ^
                         (call.startRadius ? 1u : 0u) ^ (call.endRadius ? 2u : 0u);
  const uint64_t h = (mixed ^ (mixed >> 29)) * 0xBF58476D1CE4E5B9u;
  return figures_[h >> (64 - kFigurePlaceBits)];
}

namespace {

// The points of an arc from `start` to `end` as runs [first, second) of a shape's points in
// order of angle. A point at angle t is on the arc when start <= t <= end, or t + 2 pi <= end;
// when start > end the arc passes through angle 0: t >= start or t <= end.
struct ArcRuns {
  std::array<std::pair<std::size_t, std::size_t>, 2> runs{};
};
ArcRuns RunsOnArc(const std::vector<double>& angles, double start, double end) {
  auto firstWhere = [&](auto stillBefore) {
    return static_cast<std::size_t>(
        std::partition_point(angles.begin(), angles.end(), stillBefore) - angles.begin());
  };
  const std::size_t fromStart = firstWhere([&](double t) { return t < start; });
  const std::size_t pastEnd = firstWhere([&](double t) { return t <= end; });
  ArcRuns arc;
  if (start <= end) {
    const std::size_t wrapped = firstWhere([&](double t) { return t + kTwoPi <= end; });
    arc.runs = {{{fromStart, std::max(fromStart, pastEnd)}, {0, wrapped}}};
  } else {
    arc.runs = {{{fromStart, angles.size()}, {0, pastEnd}}};
  }
  return arc;
}

// Writes the places of the pixels of a line that lies wholly on the screen from `out` on,
// walked as the screen's lines are. Returns the place after the last.
uint32_t* PutLine(uint32_t* out, long x1, long y1, long x2, long y2) {
  WalkLine(x1, y1, x2, y2, VirtualPC::kWidth,
           [&](long, long, long place) { *out++ = static_cast<uint32_t>(place); });
  return out;
}

// The number of pixels of a line.
std::size_t LineLength(Offset d) {
  return static_cast<std::size_t>(std::max(std::labs(d.dx), std::labs(d.dy))) + 1;
}

// Sets the pixels at `places` to v. Pixels are looked at only until the first one that
// changes; true when one did.
bool FillPlaces(uint8_t* screen, const std::vector<uint32_t>& places, uint8_t v) {
  // Plain pointers: a pixel written cannot be taken for the vector's own ends.
  const uint32_t* at = places.data();
  const uint32_t* const end = at + places.size();
  while (at != end && screen[*at] == v) ++at;
  if (at == end) return false;
#pragma GCC unroll 8
  for (; at != end; ++at) screen[*at] = v;
  return true;
}

}  // namespace

void VirtualPC::Circle(double x, double y, double radius, int colour, std::optional<double> start,
                       std::optional<double> end, std::optional<double> aspect) {
  GraphicsColour(colour, "CIRCLE");
  const double a = aspect.value_or(kDefaultAspect);
  if (!(a > 0.0)) throw IllegalFunctionCall("CIRCLE aspect " + std::to_string(a));
  // The radius given is the horizontal one; the vertical one is the radius times the aspect,
  // for an aspect above 1 as well. Neither may pass the largest radius.
  const double r = std::fabs(radius);
  const double rx = r;
  const double ry = r * a;
  if (!(rx <= kLargestRadius && ry <= kLargestRadius)) {
    throw IllegalFunctionCall("CIRCLE radius " + std::to_string(radius) + " aspect " +
                              std::to_string(a));
  }
  const long cx = PixelCoord(x), cy = PixelCoord(y);
  lastX_ = x;
  lastY_ = y;

  const bool arc = start.has_value() || end.has_value();
  const double s = start ? ArcAngle(*start) : 0.0;
  const double e = end ? ArcAngle(*end) : kTwoPi;
  const CircleCall call{cx, cy, rx, ry, s, e, arc, start && *start < 0, end && *end < 0};
  const uint8_t v = colour != 0 ? 1 : 0;
  CircleFigure& figure = ellipses_->FigurePlace(call);
  if (figure.call == call) {
    if (FillPlaces(pixels_.data(), figure.pixels, v)) Touch();
    return;
  }
  auto plot = [&](long px, long py) {
    if (px >= 0 && px < kWidth && py >= 0 && py < kHeight) {
      SetPixel(static_cast<int>(px), static_cast<int>(py), colour);
    }
  };
  auto arcEnd = [&](double t) {
    const SineCosineDouble v = SinCos(t);
    return Offset{RoundOutline(rx * v.cosine), RoundOutline(-ry * v.sine)};
  };

  const EllipseShape& shape = ellipses_->Get(rx, ry, arc);
  const ArcRuns runs =
      arc ? RunsOnArc(shape.angles, s, e) : ArcRuns{{{{0, shape.points.size()}, {0, 0}}}};
  const bool outlineOnScreen = cx - shape.reachX >= 0 && cx + shape.reachX < kWidth &&
                               cy - shape.reachY >= 0 && cy + shape.reachY < kHeight;
  const Offset ps = arc ? arcEnd(s) : Offset{}, pe = arc ? arcEnd(e) : Offset{};
  auto onScreen = [](Offset p) {
    return p.dx >= 0 && p.dx < kWidth && p.dy >= 0 && p.dy < kHeight;
  };
  if (outlineOnScreen && onScreen({cx + ps.dx, cy + ps.dy}) && onScreen({cx + pe.dx, cy + pe.dy})) {
    // The whole figure is on the screen: its pixels are kept for the next call like it.
    std::size_t count = arc ? 2 : 0;
    for (const auto& [first, last] : runs.runs) count += last - first;
    if (call.startRadius) count += LineLength(ps);
    if (call.endRadius) count += LineLength(pe);
    figure.call = call;
    figure.pixels.resize(count);
    uint32_t* out = figure.pixels.data();
    const long centre = cy * kWidth + cx;
    for (const auto& [first, last] : runs.runs) {
      for (std::size_t i = first; i < last; ++i)
        *out++ = static_cast<uint32_t>(centre + shape.steps[i]);
    }
    if (arc) {
      // The two ends of the arc are drawn exactly, so that the radii meet them.
      *out++ = static_cast<uint32_t>(centre + ps.dy * kWidth + ps.dx);
      *out++ = static_cast<uint32_t>(centre + pe.dy * kWidth + pe.dx);
      if (call.startRadius) out = PutLine(out, cx, cy, cx + ps.dx, cy + ps.dy);
      if (call.endRadius) out = PutLine(out, cx, cy, cx + pe.dx, cy + pe.dy);
    }
    figure.pixels.resize(static_cast<std::size_t>(out - figure.pixels.data()));
    if (FillPlaces(pixels_.data(), figure.pixels, v)) Touch();
    return;
  }
  if (outlineOnScreen) {
    // The whole outline is on the screen: no clipping point by point.
    uint8_t* centre = &pixels_[static_cast<std::size_t>(cy * kWidth + cx)];
    // Pixels are looked at only until the first one that changes.
    bool changed = false;
    for (const auto& [first, last] : runs.runs) {
      std::size_t i = first;
      if (!changed) {
        while (i < last && centre[shape.steps[i]] == v) ++i;
        changed = i < last;
      }
      for (; i < last; ++i) centre[shape.steps[i]] = v;
    }
    if (changed) Touch();
  } else {
    for (const auto& [first, last] : runs.runs) {
      for (std::size_t i = first; i < last; ++i) {
        plot(cx + shape.points[i].dx, cy + shape.points[i].dy);
      }
    }
  }
  if (!arc) return;
  // The two ends of the arc are drawn exactly, so that the radii meet them.
  plot(cx + ps.dx, cy + ps.dy);
  plot(cx + pe.dx, cy + pe.dy);
  if (start && *start < 0) PixelLine(cx, cy, cx + ps.dx, cy + ps.dy, colour);
  if (end && *end < 0) PixelLine(cx, cy, cx + pe.dx, cy + pe.dy, colour);
}

}  // namespace kelvane
