#include "chart/chart_drawing.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "rules/course_layout.h"

namespace kelvane::chart {

namespace {

// The page, in points (pixels for PNG).
constexpr double kPageWidth = 900;
constexpr double kPageHeight = 930;
// The course as drawn: course x 0..520 (the boundary ends at 499), y 0..400, to scale.
constexpr double kCourseLeft = 34;
constexpr double kCourseTop = 66;
constexpr double kScale = 1.6;
constexpr double kCourseWidth = 520;
constexpr double kCourseHeight = 400;
constexpr double kWindTop = kCourseTop + kCourseHeight * kScale + 8;
constexpr double kTableTop = kWindTop + 56;

struct Colour {
  double r, g, b;
};
// Boat 1 solid blue, boat 2 dashed red: told apart in black and white by the dashes too.
constexpr std::array<Colour, 2> kBoatColour{{{0.05, 0.25, 0.75}, {0.80, 0.12, 0.08}}};

double PageX(double x) {
  return kCourseLeft + x * kScale;
}
double PageY(double y) {
  return kCourseTop + y * kScale;
}

void SetColour(cairo_t* cr, const Colour& c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// `dashedSoFar`: how far along the line its dashes begin, for a line drawn in pieces.
void BoatLineStyle(cairo_t* cr, int b, double dashedSoFar = 0) {
  SetColour(cr, kBoatColour[static_cast<std::size_t>(b)]);
  cairo_set_line_width(cr, 1.6);
  if (b == 0) {
    cairo_set_dash(cr, nullptr, 0, 0);
  } else {
    const double dash[] = {7.0, 4.0};
    cairo_set_dash(cr, dash, 2, dashedSoFar);
  }
}

// Leaves no current point, so the next shape starts a path of its own.
void Text(cairo_t* cr, double x, double y, const std::string& s, double size, bool bold = false) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, s.c_str());
  cairo_new_path(cr);
}

double TextWidth(cairo_t* cr, const std::string& s, double size, bool bold = false) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e{};
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance;
}

// Places labels near their points where they cover no label placed before.
class LabelPlacer {
 public:
  void Reserve(double x, double y, double w, double h) { taken_.push_back({x, y, w, h}); }
  // Writes `s` near (x, y), trying positions round the point, further out when crowded.
  void Place(cairo_t* cr, double x, double y, const std::string& s, double size, bool bold) {
    const double w = TextWidth(cr, s, size, bold);
    const double h = size;
    const double dx[] = {1, 1, -1, -1, 0, 0, 1, -1};
    const double dy[] = {-1, 1, -1, 1, -1, 1, 0, 0};
    for (double reach = 7; reach < 60; reach += 7) {
      for (int k = 0; k < 8; ++k) {
        double left = x + dx[k] * reach;
        if (dx[k] < 0) left -= w;
        if (dx[k] == 0) left -= w / 2;
        double top = y + dy[k] * reach;
        if (dy[k] < 0) top -= h;
        if (dy[k] == 0) top -= h / 2;
        if (Free(left, top, w, h)) {
          Reserve(left, top, w, h);
          Text(cr, left, top + h * 0.85, s, size, bold);
          return;
        }
      }
    }
    Text(cr, x + 7, y, s, size, bold);
  }

 private:
  struct Box {
    double x, y, w, h;
  };
  bool Free(double x, double y, double w, double h) const {
    if (x < 2 || x + w > kPageWidth - 2 || y < kCourseTop - 14 || y + h > kWindTop) return false;
    for (const Box& b : taken_) {
      if (x < b.x + b.w && b.x < x + w && y < b.y + b.h && b.y < y + h) return false;
    }
    return true;
  }
  std::vector<Box> taken_;
};

void DashedLine(cairo_t* cr, double x1, double y1, double x2, double y2) {
  const double dash[] = {5.0, 4.0};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 1.4);
  cairo_move_to(cr, PageX(x1), PageY(y1));
  cairo_line_to(cr, PageX(x2), PageY(y2));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// An arrow of `length` points from (x, y) along a direction measured like a heading.
void Arrow(cairo_t* cr, double x, double y, double direction, double length) {
  const double dx = std::cos(direction) * length;
  const double dy = -std::sin(direction) * length;
  const double x2 = x + dx / 2;
  const double y2 = y + dy / 2;
  cairo_move_to(cr, x - dx / 2, y - dy / 2);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
  const double back = std::atan2(-dy, -dx);
  for (const double side : {0.45, -0.45}) {
    cairo_move_to(cr, x2, y2);
    cairo_line_to(cr, x2 + 5 * std::cos(back + side), y2 + 5 * std::sin(back + side));
  }
  cairo_stroke(cr);
}

void CourseRectangle(cairo_t* cr, const CourseBox& box) {
  cairo_rectangle(cr, PageX(box.west), PageY(box.north), (box.east - box.west) * kScale,
                  (box.south - box.north) * kScale);
}

// A course line with its name at its east end.
void LabelledLine(cairo_t* cr, double westX, const CourseLine& line, const std::string& name) {
  DashedLine(cr, westX, line.y, line.markedEastX, line.y);
  Text(cr, PageX(line.markedEastX + 2), PageY(line.y) + 4, name, 11, true);
}

void DrawCourse(cairo_t* cr, LabelPlacer& labels) {
  // The sea and the boundary: the outer limit, and the margin inside which it is not shown.
  cairo_set_source_rgb(cr, 0.93, 0.96, 1.0);
  CourseRectangle(cr, kCourseLimit);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1.2);
  CourseRectangle(cr, kCourseLimit);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  const double dots[] = {1.0, 3.0};
  cairo_set_dash(cr, dots, 2, 0);
  cairo_set_line_width(cr, 0.8);
  CourseRectangle(cr, kBoundaryMargin);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  Text(cr, PageX(kCourseLimit.west + 2), PageY(kCourseLimit.north) - 4, "course boundary", 9);

  // The start line from its buoy, the finish line where the race screen marks it.
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  LabelledLine(cr, kStartLine.buoyX, kStartLine, "Start");
  LabelledLine(cr, kFinishLine.markedWestX, kFinishLine, "Finish");

  const std::array<CoursePoint, 3> buoys{kBuoy1, kBuoy2, kBuoy3};
  for (const CoursePoint& buoy : buoys) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_new_path(cr);
    cairo_arc(cr, PageX(buoy.x), PageY(buoy.y), 5, 0, 2 * M_PI);
    cairo_fill(cr);
    labels.Reserve(PageX(buoy.x) - 6, PageY(buoy.y) - 6, 12, 12);
  }
  for (std::size_t i = 0; i < buoys.size(); ++i) {
    labels.Place(cr, PageX(buoys[i].x), PageY(buoys[i].y), "Buoy " + std::to_string(i + 1), 11,
                 true);
  }
}

void TickMark(cairo_t* cr, int b, double x, double y) {
  cairo_new_path(cr);
  if (b == 0) {
    cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
  } else {
    cairo_rectangle(cr, x - 2.2, y - 2.2, 4.4, 4.4);
  }
  cairo_fill(cr);
}

// The points of a track stroked at once. Cairo holds the outline of a whole stroke before it
// fills it, which for a race of many thousand passes takes gigabytes and many seconds; so a
// longer track is stroked in pieces, each from where the one before ended, its dashes going
// on from there. No race sailed to its end comes near this many passes.
constexpr std::size_t kTrackPointsPerStroke = 4096;

void DrawTrack(cairo_t* cr, const RaceSummary& race, int b) {
  const auto& track = race.tracks[static_cast<std::size_t>(b)];
  if (track.empty()) return;
  double dashedSoFar = 0;
  for (std::size_t first = 0; first < track.size(); first += kTrackPointsPerStroke) {
    const std::size_t end = std::min(track.size(), first + kTrackPointsPerStroke);
    const TrackPoint& from = track[first == 0 ? 0 : first - 1];
    double x = PageX(from.x);
    double y = PageY(from.y);
    BoatLineStyle(cr, b, dashedSoFar);
    cairo_move_to(cr, x, y);
    for (std::size_t i = first; i < end; ++i) {
      const double nextX = PageX(track[i].x);
      const double nextY = PageY(track[i].y);
      const double step = std::hypot(nextX - x, nextY - y);
      if (std::isfinite(step)) dashedSoFar += step;
      x = nextX;
      y = nextY;
      cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
  }
  cairo_set_dash(cr, nullptr, 0, 0);
  // A tick every 10 passes, labelled with the race clock.
  for (const TrackPoint& p : track) {
    if (p.raceClock % 10 != 0) continue;
    TickMark(cr, b, PageX(p.x), PageY(p.y));
    Text(cr, PageX(p.x) + 3, PageY(p.y) + (b == 0 ? -3 : 9), std::to_string(p.raceClock), 6.5);
  }
}

void DrawPoints(cairo_t* cr, const RaceSummary& race, int b, LabelPlacer& labels) {
  const std::array<const char*, 7> shortName = {"S", "M1", "M2", "M3", "M4", "M5", "F"};
  SetColour(cr, kBoatColour[static_cast<std::size_t>(b)]);
  cairo_set_line_width(cr, 1.5);
  for (std::size_t m = 0; m < 7; ++m) {
    const auto& at = race.points[static_cast<std::size_t>(b)][m];
    if (!at) continue;
    const double x = PageX(at->x);
    const double y = PageY(at->y);
    cairo_new_path(cr);
    if (b == 0) {
      cairo_arc(cr, x, y, 5, 0, 2 * M_PI);
    } else {
      cairo_move_to(cr, x, y - 6);
      cairo_line_to(cr, x + 6, y);
      cairo_line_to(cr, x, y + 6);
      cairo_line_to(cr, x - 6, y);
      cairo_close_path(cr);
    }
    cairo_stroke(cr);
    const std::string label = std::string(shortName[m]) + " " + RaceTime(at->raceClock);
    labels.Place(cr, x, y, label, 9.5, true);
  }
  for (const Event& e : race.earlyStarts[static_cast<std::size_t>(b)]) {
    const double x = PageX(e.x);
    const double y = PageY(e.y);
    cairo_move_to(cr, x - 5, y - 5);
    cairo_line_to(cr, x + 5, y + 5);
    cairo_move_to(cr, x + 5, y - 5);
    cairo_line_to(cr, x - 5, y + 5);
    cairo_stroke(cr);
    labels.Place(cr, x, y, "early start " + RaceTime(e.raceClock), 9, false);
  }
  for (const Event& e : race.restarts[static_cast<std::size_t>(b)]) {
    const double x = PageX(e.x);
    const double y = PageY(e.y);
    cairo_move_to(cr, x, y - 6);
    cairo_line_to(cr, x + 6, y + 5);
    cairo_line_to(cr, x - 6, y + 5);
    cairo_close_path(cr);
    cairo_stroke(cr);
    labels.Place(cr, x, y, "re-start " + RaceTime(e.raceClock), 9, false);
  }
}

void DrawIncident(cairo_t* cr, const RaceSummary& race, LabelPlacer& labels) {
  const Incident& in = race.incident;
  if (in.kind == IncidentKind::kNone) return;
  const double x = PageX(in.x);
  const double y = PageY(in.y);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 2);
  for (int k = 0; k < 8; ++k) {
    const double a = k * M_PI / 4;
    cairo_move_to(cr, x + 4 * std::cos(a), y + 4 * std::sin(a));
    cairo_line_to(cr, x + 11 * std::cos(a), y + 11 * std::sin(a));
  }
  cairo_stroke(cr);
  std::string what;
  switch (in.kind) {
    case IncidentKind::kCollision:
      what = "collision";
      break;
    case IncidentKind::kRunOff:
      what = race.boatNames[static_cast<std::size_t>(in.boat - 1)] + " ran off the course";
      break;
    case IncidentKind::kCapsize:
      what = race.boatNames[static_cast<std::size_t>(in.boat - 1)] + " capsized";
      break;
    case IncidentKind::kNone:
      break;
  }
  labels.Place(cr, x, y, what + " " + RaceTime(in.raceClock), 11, true);
}

void DrawWind(cairo_t* cr, const RaceSummary& race) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  Text(cr, kCourseLeft, kWindTop + 10, "Wind (every 10 passes, the way it blows):", 10, true);
  if (race.wind.empty()) return;
  const double left = kCourseLeft + 10;
  const double width = kCourseWidth * kScale - 20;
  const double step = race.wind.size() > 1 ? width / static_cast<double>(race.wind.size() - 1) : 0;
  cairo_set_line_width(cr, 1.2);
  for (std::size_t i = 0; i < race.wind.size(); ++i) {
    const double x = left + step * static_cast<double>(i);
    Arrow(cr, x, kWindTop + 30, race.wind[i].direction, 16);
    if (race.wind.size() <= 30 || i % 2 == 0) {
      const std::string t = std::to_string(race.wind[i].raceClock);
      Text(cr, x - TextWidth(cr, t, 7) / 2, kWindTop + 50, t, 7);
    }
  }
}

std::string LeadText(const RaceSummary& race, int lead) {
  if (lead == 0) return "level";
  return race.boatNames[lead > 0 ? 0 : 1] + " by " + RaceTime(std::abs(lead));
}

void DrawTable(cairo_t* cr, const RaceSummary& race) {
  const std::array<double, 5> column{kCourseLeft, kCourseLeft + 90, kCourseLeft + 210,
                                     kCourseLeft + 330, kCourseLeft + 560};
  const double rowHeight = 17;
  double y = kTableTop + 12;
  cairo_set_source_rgb(cr, 0, 0, 0);
  Text(cr, column[0], y, "Point", 10.5, true);
  Text(cr, column[1], y, race.boatNames[0], 10.5, true);
  Text(cr, column[2], y, race.boatNames[1], 10.5, true);
  Text(cr, column[3], y, "Lead", 10.5, true);
  Text(cr, column[4], y, "Gained on the leg before", 10.5, true);
  cairo_set_line_width(cr, 0.8);
  cairo_move_to(cr, column[0], y + 5);
  cairo_line_to(cr, kPageWidth - kCourseLeft, y + 5);
  cairo_stroke(cr);

  // The leg on which the winner gained most is where the race was won.
  std::optional<std::size_t> decisive;
  int best = 0;
  for (std::size_t i = 0; i < race.table.size(); ++i) {
    const auto& g = race.table[i].gain;
    if (!g || race.winner == 0) continue;
    const int forWinner = race.winner == 1 ? *g : -*g;
    if (forWinner > best) {
      best = forWinner;
      decisive = i;
    }
  }
  for (std::size_t i = 0; i < race.table.size(); ++i) {
    const PointRow& row = race.table[i];
    y += rowHeight;
    const bool bold = decisive && *decisive == i;
    Text(cr, column[0], y, row.name, 10.5, bold);
    for (int b = 0; b < 2; ++b) {
      const auto& t = row.raceClock[static_cast<std::size_t>(b)];
      SetColour(cr, kBoatColour[static_cast<std::size_t>(b)]);
      Text(cr, column[1 + static_cast<std::size_t>(b)], y, t ? RaceTime(*t) : "missed", 10.5, bold);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    Text(cr, column[3], y, row.lead ? LeadText(race, *row.lead) : "", 10.5, bold);
    std::string gain;
    if (row.gain) {
      gain = "even";
      if (*row.gain != 0) {
        gain = race.boatNames[*row.gain > 0 ? 0 : 1] + " gained " + RaceTime(std::abs(*row.gain));
      }
      if (bold) gain += "  (won here)";
    }
    Text(cr, column[4], y, gain, 10.5, bold);
  }
}

void DrawLegend(cairo_t* cr, const RaceSummary& race) {
  const double x = kPageWidth - 200;
  const double y = 20;
  for (int b = 0; b < 2; ++b) {
    BoatLineStyle(cr, b);
    cairo_move_to(cr, x, y + b * 16);
    cairo_line_to(cr, x + 40, y + b * 16);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    TickMark(cr, b, x + 20, y + b * 16);
    Text(cr, x + 48, y + b * 16 + 4, race.boatNames[static_cast<std::size_t>(b)], 10.5, true);
  }
}

void DrawPage(cairo_t* cr, const RaceSummary& race) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const std::size_t bar = race.title.find(" | ");
  cairo_set_source_rgb(cr, 0, 0, 0);
  Text(cr, kCourseLeft, 26, race.title.substr(0, bar), 15, true);
  if (bar != std::string::npos) Text(cr, kCourseLeft, 46, race.title.substr(bar + 3), 11.5);
  LabelPlacer labels;
  DrawCourse(cr, labels);
  for (int b = 0; b < 2; ++b) DrawTrack(cr, race, b);
  DrawIncident(cr, race, labels);
  for (int b = 0; b < 2; ++b) DrawPoints(cr, race, b, labels);
  DrawLegend(cr, race);
  DrawWind(cr, race);
  DrawTable(cr, race);
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void Check(cairo_status_t status, const std::string& path) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw ChartError("cannot write " + path + ": " + cairo_status_to_string(status));
  }
}

}  // namespace

void WriteChart(const RaceSummary& race, const std::string& path) {
  const bool png = EndsWith(path, ".png");
  SurfacePtr surface(nullptr, cairo_surface_destroy);
  if (png) {
    surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kPageWidth),
                                             static_cast<int>(kPageHeight)));
  } else if (EndsWith(path, ".svg")) {
    surface.reset(cairo_svg_surface_create(path.c_str(), kPageWidth, kPageHeight));
  } else if (EndsWith(path, ".pdf")) {
    surface.reset(cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight));
  } else {
    throw ChartError("a chart is written as .png, .svg or .pdf, not " + path);
  }
  Check(cairo_surface_status(surface.get()), path);
  {
    ContextPtr cr(cairo_create(surface.get()), cairo_destroy);
    DrawPage(cr.get(), race);
    Check(cairo_status(cr.get()), path);
  }
  if (png) {
    Check(cairo_surface_write_to_png(surface.get(), path.c_str()), path);
  } else {
    cairo_surface_finish(surface.get());
    Check(cairo_surface_status(surface.get()), path);
  }
}

}  // namespace kelvane::chart
