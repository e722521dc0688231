/*
 * Turns a finished chart layout into one SVG string by appending to a single buffer. ChartSvg
 * writes the root element and a white ground, then hands each item to the Write overload for its
 * kind. A drawing first gathers the path data of its shapes through the PathOf overloads, and
 * opens its element only if there is some. Items keep the layout's order, so later ones paint over
 * earlier ones.
 */
#include "chart/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <variant>

#include "chart/text_widths.h"

namespace kelvane::chart {

namespace {

// A coordinate or length to a hundredth of a point, without trailing zeros.
void Number(std::string& out, double v) {
  char text[32];
  const int written = std::snprintf(text, sizeof text, "%.2f", v);
  if (written < 0) return;
  // snprintf returns the length the full text needs, which can exceed the buffer, so the view is
  // capped at the 31 characters stored.
  std::string_view s(text, std::min(static_cast<std::size_t>(written), sizeof text - 1));
  while (!s.empty() && s.back() == '0') s.remove_suffix(1);
  // The point stops the loop above, so 100.00 becomes "100." and then "100", never "1".
  if (!s.empty() && s.back() == '.') s.remove_suffix(1);
  // A small negative such as -0.004 prints as "-0.00" and is down to "-0" by here.
  if (s == "-0") s = "0";
  out += s;
}

void Colour(std::string& out, const Rgb& c) {
  char text[8];
  auto byte = [](double v) {
    // Clamping keeps each channel to two hex digits, so the text fits its 8 bytes; fmax turns NaN
    // into 0. For example 0.5 gives 127.5, rounded to 128, written 80.
    return static_cast<int>(std::lround(std::fmin(1, std::fmax(0, v)) * 255));
  };
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  out += text;
}

// Text for XML: the five characters that mean something there escaped, control characters
// left out.
void Escaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
        // be dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    }
  }
}

void Move(std::string& d, char command, Point p) {
  d += command;
  Number(d, p.x);
  d += ' ';
  Number(d, p.y);
}

// A line's path; a point the race had no place for breaks the line there.
void PathOf(std::string& d, const Polyline& line) {
  bool drawing = false;
  std::size_t pieces = 0;
  for (const Point& p : line.points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      drawing = false;
      continue;
    }
    Move(d, drawing ? 'L' : 'M', p);
    if (!drawing) ++pieces;
    drawing = true;
  }
  // Z joins only the last piece to its own start, so a closed line that was broken stays open: A,
  // B, NaN, C, D gives two pieces and no Z.
  if (line.closed && pieces == 1) d += 'Z';
}

void PathOf(std::string& d, const Circle& c) {
  if (!std::isfinite(c.centre.x) || !std::isfinite(c.centre.y)) return;
  Move(d, 'M', {c.centre.x - c.radius, c.centre.y});
  // An arc that ends where it starts draws nothing, so the circle takes two halves. With centre x
  // 10 and radius 3 it starts at 7, goes 6 right to 13, then 6 back.
  for (const double side : {2.0, -2.0}) {
    d += 'a';
    Number(d, c.radius);
    d += ' ';
    Number(d, c.radius);
    d += " 0 1 0 ";
    Number(d, side * c.radius);
    d += " 0";
  }
  d += 'Z';
}

void PathOf(std::string& d, const Rectangle& r) {
  if (!std::isfinite(r.x) || !std::isfinite(r.y)) return;
  Move(d, 'M', {r.x, r.y});
  d += 'h';
  Number(d, r.width);
  d += 'v';
  Number(d, r.height);
  d += 'h';
  Number(d, -r.width);
  d += 'Z';
}

void Write(std::string& out, const Drawing& drawing) {
  std::string d;
  for (const Shape& shape : drawing.shapes) {
    std::visit([&d](const auto& s) { PathOf(d, s); }, shape);
  }
  // Shapes with no finite place add nothing, and a drawing left with none writes no element.
  if (d.empty()) return;
  out += "<path d=\"" + d + "\" ";
  if (drawing.filled) {
    out += "fill=\"";
    Colour(out, drawing.colour);
    out += "\"/>\n";
    return;
  }
  out += "fill=\"none\" stroke=\"";
  Colour(out, drawing.colour);
  out += "\" stroke-width=\"";
  Number(out, drawing.lineWidth);
  out += '"';
  if (!drawing.dashes.empty()) {
    out += " stroke-dasharray=\"";
    for (std::size_t i = 0; i < drawing.dashes.size(); ++i) {
      if (i != 0) out += ' ';
      Number(out, drawing.dashes[i]);
    }
    out += '"';
    if (drawing.dashOffset != 0) {
      out += " stroke-dashoffset=\"";
      Number(out, drawing.dashOffset);
      out += '"';
    }
  }
  out += "/>\n";
}

void Write(std::string& out, const Text& t) {
  if (t.text.empty()) return;
  out += "<text x=\"";
  Number(out, t.at.x);
  out += "\" y=\"";
  Number(out, t.at.y);
  out += "\" font-size=\"";
  Number(out, t.size);
  out += '"';
  if (t.bold) out += " font-weight=\"bold\"";
  out += " fill=\"";
  Colour(out, t.colour);
  out += "\">";
  Escaped(out, t.text);
  out += "</text>\n";
}

}  // namespace

std::string ChartSvg(const ChartLayout& layout) {
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  Number(out, layout.width);
  out += "\" height=\"";
  Number(out, layout.height);
  out += "\" viewBox=\"0 0 ";
  Number(out, layout.width);
  out += ' ';
  Number(out, layout.height);
  // The face the texts were measured in, and spaces kept as they are.
  out +=
      "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" stroke-linecap=\"round\" "
      "stroke-linejoin=\"round\" xml:space=\"preserve\">\n<rect width=\"100%\" height=\"100%\" "
      "fill=\"#ffffff\"/>\n";
  for (const Item& item : layout.items) {
    std::visit([&out](const auto& what) { Write(out, what); }, item);
  }
  out += "</svg>\n";
  return out;
}

std::string ChartSvgOf(const RaceSummary& race) {
  // The temporary measure lives until the whole expression ends, so it outlasts the layout work.
  return ChartSvg(LayOutChart(race, FaceTableMeasure()));
}

}  // namespace kelvane::chart
