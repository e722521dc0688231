// What the race chart draws where: plain shapes and texts with their places, sizes and colours,
// worked out once from a race and painted by any painter (cairo, or the page's SVG writer).
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "chart/race_summary.h"

namespace kelvane::chart {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

struct Point {
  double x = 0, y = 0;
};

// Straight lines through its points; a polygon goes back to its first point.
struct Polyline {
  std::vector<Point> points;
  bool closed = false;
};
struct Circle {
  Point centre;
  double radius = 0;
};
struct Rectangle {
  double x = 0, y = 0, width = 0, height = 0;
};
using Shape = std::variant<Polyline, Circle, Rectangle>;

// Shapes filled, or stroked with one pen (round ends and joins).
struct Drawing {
  std::vector<Shape> shapes;
  Rgb colour;
  bool filled = false;
  double lineWidth = 1;
  std::vector<double> dashes;  // lengths on and off; none for a solid line
  double dashOffset = 0;
};

// A line of text in the chart's sans-serif face; `at` is the left end of its baseline.
struct Text {
  Point at;
  std::string text;
  double size = 10;
  bool bold = false;
  Rgb colour;
};

using Item = std::variant<Drawing, Text>;

// The page: its size in points (pixels of a PNG), white, and what is drawn on it, in order.
struct ChartLayout {
  double width = 0, height = 0;
  std::vector<Item> items;
};
constexpr double kChartWidth = 900;
constexpr double kChartHeight = 930;

// How wide a text is drawn, for placing labels: the painter's own measure of its face.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double Width(const std::string& text, double size, bool bold) const = 0;
};

ChartLayout LayOutChart(const RaceSummary& race, const TextMeasure& measure);

}  // namespace kelvane::chart
