#include "chart/chart_drawing.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <variant>

#include "chart/chart_layout.h"
#include "chart/output_file.h"

namespace kelvane::chart {

namespace {

void SelectFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// Widths as cairo draws them on this surface (a PNG's are hinted to whole pixels).
class CairoMeasure : public TextMeasure {
 public:
  explicit CairoMeasure(cairo_t* cr) : cr_(cr) {}
  double Width(const std::string& text, double size, bool bold) const override {
    SelectFont(cr_, size, bold);
    cairo_text_extents_t e{};
    cairo_text_extents(cr_, text.c_str(), &e);
    return e.x_advance;
  }

 private:
  cairo_t* cr_;
};

void SetColour(cairo_t* cr, const Rgb& c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// The points of a line stroked at once. Cairo holds the outline of a whole stroke before it
// fills it, which for a track of a race of many thousand passes takes gigabytes and many
// seconds; so a longer line is stroked in pieces, each from where the one before ended, its
// dashes going on from there. No race sailed to its end comes near this many passes.
constexpr std::size_t kSegmentsPerStroke = 4096;
// The segments of a piece of such a line on a picture. Each piece is filled over the whole
// box that it spans, so that a long track that goes round and round the course is filled
// fastest in short pieces (in a third less time than in pieces of kSegmentsPerStroke).
constexpr std::size_t kSegmentsPerPixelStroke = 16;

void AddShape(cairo_t* cr, const Shape& shape) {
  if (const auto* line = std::get_if<Polyline>(&shape)) {
    if (line->points.empty()) return;
    cairo_move_to(cr, line->points[0].x, line->points[0].y);
    for (std::size_t i = 1; i < line->points.size(); ++i) {
      cairo_line_to(cr, line->points[i].x, line->points[i].y);
    }
    if (line->closed) cairo_close_path(cr);
  } else if (const auto* circle = std::get_if<Circle>(&shape)) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, circle->centre.x, circle->centre.y, circle->radius, 0, 2 * M_PI);
  } else if (const auto* box = std::get_if<Rectangle>(&shape)) {
    cairo_rectangle(cr, box->x, box->y, box->width, box->height);
  }
}

void SetPen(cairo_t* cr, const Drawing& d, double dashedSoFar) {
  cairo_set_line_width(cr, d.lineWidth);
  cairo_set_dash(cr, d.dashes.empty() ? nullptr : d.dashes.data(),
                 static_cast<int>(d.dashes.size()), d.dashOffset + dashedSoFar);
}

// A long open line, stroked in pieces of `piece` segments.
void StrokeInPieces(cairo_t* cr, const Drawing& d, const Polyline& line, std::size_t piece) {
  const std::vector<Point>& p = line.points;
  double dashedSoFar = 0;
  for (std::size_t first = 0; first + 1 < p.size(); first += piece) {
    const std::size_t last = std::min(p.size() - 1, first + piece);
    SetPen(cr, d, dashedSoFar);
    cairo_new_path(cr);
    cairo_move_to(cr, p[first].x, p[first].y);
    for (std::size_t i = first + 1; i <= last; ++i) {
      const double step = std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
      if (std::isfinite(step)) dashedSoFar += step;
      cairo_line_to(cr, p[i].x, p[i].y);
    }
    cairo_stroke(cr);
  }
}

// `piece`: the segments of a piece of a line too long to stroke at once.
void Paint(cairo_t* cr, const Drawing& d, std::size_t piece) {
  SetColour(cr, d.colour);
  if (!d.filled && d.shapes.size() == 1) {
    const auto* line = std::get_if<Polyline>(&d.shapes[0]);
    if (line != nullptr && !line->closed && line->points.size() > kSegmentsPerStroke + 1) {
      StrokeInPieces(cr, d, *line, piece);
      return;
    }
  }
  cairo_new_path(cr);
  for (const Shape& shape : d.shapes) AddShape(cr, shape);
  if (d.filled) {
    cairo_fill(cr);
  } else {
    SetPen(cr, d, 0);
    cairo_stroke(cr);
  }
}

// Leaves no current point, so the next shape starts a path of its own.
void Paint(cairo_t* cr, const Text& t, std::size_t /*piece*/) {
  SetColour(cr, t.colour);
  SelectFont(cr, t.size, t.bold);
  cairo_move_to(cr, t.at.x, t.at.y);
  cairo_show_text(cr, t.text.c_str());
  cairo_new_path(cr);
}

void PaintLayout(cairo_t* cr, const ChartLayout& layout, std::size_t piece) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const Item& item : layout.items) {
    std::visit([cr, piece](const auto& what) { Paint(cr, what, piece); }, item);
  }
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The layout, its texts measured on a scratch surface like `surface`. Cairo draws the glyphs
// of a face a shade differently when the face was first used to measure, not to draw: each
// face draws a glyph first, so that the chart comes out as when it measured while drawing.
ChartLayout LayOut(const RaceSummary& race, cairo_surface_t* surface) {
  const SurfacePtr scratch(cairo_surface_create_similar(surface, CAIRO_CONTENT_COLOR, 1, 1),
                           cairo_surface_destroy);
  const ContextPtr cr(cairo_create(scratch.get()), cairo_destroy);
  for (const bool bold : {false, true}) {
    SelectFont(cr.get(), 11.5, bold);
    cairo_show_text(cr.get(), "s");
  }
  return LayOutChart(race, CairoMeasure(cr.get()));
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Where cairo writes the chart's bytes.
cairo_status_t WriteTo(void* file, const unsigned char* data, unsigned int length) {
  return static_cast<OutputFile*>(file)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                             : CAIRO_STATUS_WRITE_ERROR;
}

// A failure of cairo: why the file could not be written, if that was it.
void Check(cairo_status_t status, const std::string& path, OutputFile& file) {
  if (status == CAIRO_STATUS_SUCCESS) return;
  if (file.WriteError() != 0) file.Fail(file.WriteError());
  throw ChartError("cannot write " + path + ": " + cairo_status_to_string(status));
}

}  // namespace

void WriteChart(const RaceSummary& race, const std::string& path) {
  const double width = kChartWidth;
  const double height = kChartHeight;
  const bool png = EndsWith(path, ".png");
  if (!png && !EndsWith(path, ".svg") && !EndsWith(path, ".pdf")) {
    throw ChartError("a chart is written as .png, .svg or .pdf, not " + path);
  }
  OutputFile file(path);
  SurfacePtr surface(nullptr, cairo_surface_destroy);
  if (png) {
    surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                             static_cast<int>(height)));
  } else if (EndsWith(path, ".svg")) {
    surface.reset(cairo_svg_surface_create_for_stream(WriteTo, &file, width, height));
  } else {
    surface.reset(cairo_pdf_surface_create_for_stream(WriteTo, &file, width, height));
  }
  Check(cairo_surface_status(surface.get()), path, file);
  {
    const ChartLayout layout = LayOut(race, surface.get());
    ContextPtr cr(cairo_create(surface.get()), cairo_destroy);
    PaintLayout(cr.get(), layout, png ? kSegmentsPerPixelStroke : kSegmentsPerStroke);
    Check(cairo_status(cr.get()), path, file);
  }
  if (png) {
    Check(cairo_surface_write_to_png_stream(surface.get(), WriteTo, &file), path, file);
  } else {
    cairo_surface_finish(surface.get());
    Check(cairo_surface_status(surface.get()), path, file);
  }
  file.Commit();
}

}  // namespace kelvane::chart
