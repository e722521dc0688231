// Prints the advance widths of the printable ASCII characters in the race chart's sans-serif
// face, regular and bold, in thousandths of the font size, as cairo measures them unhinted (as
// on an SVG or PDF page): the table of chart/text_widths.cpp, for painters that have no cairo.
//   g++ -std=c++20 tools/generate/chart_text_widths.cpp $(pkg-config --cflags --libs cairo)
//   -o /tmp/widths && /tmp/widths
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>

int main() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_set_font_size(cr, 1000);
  for (const bool bold : {false, true}) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    std::printf("// %s, ' ' to '~'\n{", bold ? "bold" : "regular");
    for (char c = ' '; c <= '~'; ++c) {
      const char text[2] = {c, 0};
      cairo_text_extents_t e{};
      cairo_text_extents(cr, text, &e);
      std::printf("%s%ld", c == ' ' ? "" : ",", std::lround(e.x_advance));
    }
    std::printf("},\n");
  }
  cairo_font_options_destroy(options);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
