/*
 * Draws the yacht icon in two forms from one outline of lines in a 64 by 64 box. DrawYachtIcon
 * scales the points to the wanted size and returns one byte per pixel, row by row from the top, 1
 * on a line and 0 elsewhere; the line width decides between ThinLine and WideLine, and both mark
 * pixels through Plot. YachtIconSvg writes the points unscaled and lets the viewBox do the
 * scaling, so it keeps the detail lines at every size.
 */
#include "desktop/yacht_icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelvane {

namespace {

constexpr double kBox = 64.0;

// Line width in pixels for an icon of the given size.
int LineWidth(int size) {
  // Sizes below 128 give 1, the smallest allowed; 128 gives 2 + 1 = 3 and 256 gives 4 + 1 = 5.
  return std::max(1, size / 64 + (size >= 128 ? 1 : 0));
}

void Plot(std::vector<uint8_t>& pixels, int size, int x, int y) {
  // Pixels outside the picture are dropped, since the box WideLine scans can reach past its edges.
  if (x >= 0 && y >= 0 && x < size && y < size) {
    pixels[static_cast<std::size_t>(y) * size + x] = 1;
  }
}

// One pixel wide: a plain stepped line between the pixels of the two ends.
void ThinLine(std::vector<uint8_t>& pixels, int size, IconPoint a, IconPoint b) {
  const double scale = size / kBox;
  // At size 32 the scale is 0.5, so the mast's foot (32, 41) falls in pixel (16, 20).
  int x0 = static_cast<int>(std::floor(a.x * scale));
  int y0 = static_cast<int>(std::floor(a.y * scale));
  const int x1 = static_cast<int>(std::floor(b.x * scale));
  const int y1 = static_cast<int>(std::floor(b.y * scale));
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  while (true) {
    Plot(pixels, size, x0, y0);
    if (x0 == x1 && y0 == y1) break;
    // Taken once before both tests, so the first step does not sway the second; when both pass,
    // the line moves diagonally.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// Wider: every pixel whose centre lies within half the width of the segment.
void WideLine(std::vector<uint8_t>& pixels, int size, IconPoint a, IconPoint b, int width) {
  const double scale = size / kBox;
  const double ax = a.x * scale, ay = a.y * scale, bx = b.x * scale, by = b.y * scale;
  const double half = width / 2.0;
  const int left = static_cast<int>(std::floor(std::min(ax, bx) - half));
  const int right = static_cast<int>(std::ceil(std::max(ax, bx) + half));
  const int top = static_cast<int>(std::floor(std::min(ay, by) - half));
  const int bottom = static_cast<int>(std::ceil(std::max(ay, by) + half));
  const double lx = bx - ax, ly = by - ay;
  const double length2 = lx * lx + ly * ly;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      // The pixel's centre, measured from the segment's start.
      const double px = x + 0.5 - ax, py = y + 0.5 - ay;
      // How far along the segment the nearest point lies, 0 at a and 1 at b. Clamping it rounds
      // the line's ends, and a segment of no length becomes a dot instead of dividing by zero.
      const double t = length2 > 0 ? std::clamp((px * lx + py * ly) / length2, 0.0, 1.0) : 0.0;
      const double ex = px - t * lx, ey = py - t * ly;
      if (ex * ex + ey * ey <= half * half) Plot(pixels, size, x, y);
    }
  }
}

}  // namespace

const std::vector<IconLine>& YachtOutline() {
  // Nothing joins the ends later, so a closed shape repeats its first point; the mainsail stays
  // open beside the mast. A trailing true marks detail.
  static const std::vector<IconLine> outline = {
      // Hull: transom, sheer, bow overhang, waterline back to the transom.
      {{{7, 42}, {58, 40}, {51, 49}, {15, 49}, {7, 42}}},
      // Mast.
      {{{32, 41}, {32, 4}}},
      // Mainsail, its foot along the boom.
      {{{31, 6}, {11, 37}, {31, 37}}},
      // Jib, from the masthead's forestay down to the bow.
      {{{34, 9}, {55, 37}, {34, 37}, {34, 9}}},
      // Keel.
      {{{27, 49}, {30, 56}, {36, 56}, {37, 49}}, true},
      // Waves.
      {{{2, 61}, {7, 58}, {12, 61}, {17, 58}, {22, 61}}, true},
      {{{42, 61}, {47, 58}, {52, 61}, {57, 58}, {62, 61}}, true},
  };
  return outline;
}

std::vector<uint8_t> DrawYachtIcon(int size) {
  // The cast makes the product a size_t, not an int.
  std::vector<uint8_t> pixels(static_cast<std::size_t>(size) * size, 0);
  const int width = LineWidth(size);
  for (const IconLine& line : YachtOutline()) {
    // Small icons leave out the keel and the waves.
    if (line.detail && size < kIconDetailSize) continue;
    const std::vector<IconPoint>& p = line.points;
    for (std::size_t i = 1; i < p.size(); ++i) {
      if (width == 1) {
        ThinLine(pixels, size, p[i - 1], p[i]);
      } else {
        WideLine(pixels, size, p[i - 1], p[i], width);
      }
    }
  }
  return pixels;
}

std::string YachtIconSvg(int size) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  char buffer[160];
  std::snprintf(buffer, sizeof buffer,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 64 64\">\n",
                size, size);
  svg += buffer;
  svg += "  <title>Kelvane</title>\n";
  svg += "  <rect width=\"64\" height=\"64\" fill=\"#000\"/>\n";
  svg +=
      "  <g fill=\"none\" stroke=\"#fff\" stroke-width=\"1.25\" stroke-linejoin=\"miter\" "
      "stroke-linecap=\"square\">\n";
  for (const IconLine& line : YachtOutline()) {
    svg += "    <polyline points=\"";
    const std::vector<IconPoint>& p = line.points;
    for (std::size_t i = 0; i < p.size(); ++i) {
      std::snprintf(buffer, sizeof buffer, "%s%g,%g", i == 0 ? "" : " ", p[i].x, p[i].y);
      svg += buffer;
    }
    svg += "\"/>\n";
  }
  svg += "  </g>\n</svg>\n";
  return svg;
}

}  // namespace kelvane
