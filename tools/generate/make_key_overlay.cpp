// Draws the printable keyboard overlay from the race's key maps: a US keyboard for two players
// with each yacht's command keys marked by command and coloured by yacht, one for a single
// player, and a legend. Writes DIR/keyboard-overlay.pdf (A4 landscape) and
// DIR/keyboard-overlay.png; with --markdown, prints the README's key table instead.
//
// Usage: make_key_overlay [DIR] | make_key_overlay --markdown
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

#include "desktop/key_overlay.h"
#include "screen/key_legend.h"

namespace kelvane {
namespace {

// Lays out one page in points and renders it through cairo as both PDF and PNG from the same
// drawing code. main either prints the key table or calls the two writers, which each make a
// surface and pass a context to DrawPage for the two keyboards and the legend. For each cap,
// DrawKeyboard asks MarkingFor what to show, then draws box, characters and caption in that order.
// The context is the shared state: colour and font stay as last set, so a caller sets both before
// Text and again after a helper that changes them.
constexpr double kPageWidth = 842;  // A4 landscape, in points
constexpr double kPageHeight = 595;
constexpr double kMargin = 28;
constexpr double kUnit = 34;  // one key width
constexpr const char* kFont = "DejaVu Sans";

// Components run from 0 to 1, as cairo_set_source_rgb takes them.
struct Colour {
  double r, g, b;
};
struct Palette {
  Colour fill, edge;
};
const Palette kBoat1{{0.80, 0.88, 1.00}, {0.10, 0.30, 0.75}};
const Palette kBoat2{{1.00, 0.84, 0.66}, {0.80, 0.36, 0.00}};
const Palette kShared{{0.90, 0.90, 0.90}, {0.35, 0.35, 0.35}};
const Colour kInk{0.10, 0.10, 0.10};
// Used for the characters of caps without a palette and for the captions of window keys.
const Colour kFaint{0.55, 0.55, 0.55};

void SetColour(cairo_t* cr, Colour c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void Font(cairo_t* cr, double size, bool bold = false, bool italic = false) {
  cairo_select_font_face(cr, kFont, italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// Text with its baseline at y, starting at x; shrunk to fit `maxWidth` when that is given.
void Text(cairo_t* cr, const std::string& text, double x, double y, double maxWidth = 0,
          bool centred = false) {
  // The measurement uses the font current on the context, so Font has to be called before Text.
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  cairo_save(cr);
  double scale = 1;
  if (maxWidth > 0 && ext.x_advance > maxWidth) scale = maxWidth / ext.x_advance;
  // The shift uses the width after shrinking: a text 60 wide with a limit of 30 gets scale 0.5 and
  // starts 15 left of x.
  if (centred) x -= ext.x_advance * scale / 2;
  cairo_move_to(cr, x, y);
  if (scale != 1) {
    cairo_matrix_t matrix;
    cairo_get_font_matrix(cr, &matrix);
    // Only the horizontal axis is squeezed, so the letters keep their height; the restore below
    // puts the unsqueezed font back for the next text.
    cairo_matrix_scale(&matrix, scale, 1);
    cairo_set_font_matrix(cr, &matrix);
  }
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Text leaves a current point behind; without a new sub-path the first arc would be joined to it
  // by a stray line.
  cairo_new_sub_path(cr);
  // Angles grow clockwise because y points down. The arcs go from the top right corner round to
  // the top left, cairo joins them with the straight sides, and closing the path adds the top
  // edge.
  cairo_arc(cr, x + w - r, y + r, r, -1.5708, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, 1.5708);
  cairo_arc(cr, x + r, y + h - r, r, 1.5708, 3.14159);
  cairo_arc(cr, x + r, y + r, r, 3.14159, 4.71239);
  cairo_close_path(cr);
}

// What one cap shows besides its own characters.
struct Marking {
  // When this is null, a caption may be set only together with windowKey, since DrawKeyboard takes
  // the colour of any other caption from the palette.
  const Palette* palette = nullptr;  // none: an unused key
  std::string caption;               // the command or what the key does
  bool windowKey = false;            // a key of the window, not of the game
};

// Gives an empty string for a label that is no window key, which MarkingFor uses as its test. The
// wording is separate from the windowKeys list in DrawLegend, so a changed key has to be changed
// in both.
std::string WindowKeyCaption(const std::string& label) {
  if (label == "F1") return "help";
  if (label == "F2") return "guide";
  if (label == "F7") return "slower";
  if (label == "F8") return "faster";
  if (label == "F9") return "pause";
  if (label == "F10") return "fast";
  if (label == "F11") return "full";
  if (label == "F12") return "mute";
  return "";
}

// The first match wins: a key that commands a boat is marked so before the special keys are looked
// at. A cap that matches nothing keeps the null palette and empty caption and is drawn as unused.
Marking MarkingFor(const KeyCap& cap, bool twoPlayers) {
  Marking m;
  const KeyUse use = twoPlayers ? TwoPlayerUse(cap) : OnePlayerUse(cap);
  if (use.boat != 0) {
    m.palette = use.boat == 1 ? &kBoat1 : &kBoat2;
    m.caption = ShortCommandName(use.command);
  } else if (cap.plain == 27) {
    m.palette = &kBoat1;
    m.caption = "clear";
  } else if (cap.plain == 8 && twoPlayers) {
    // Only the two-player board marks this key; for one player it falls through to the later
    // tests.
    m.palette = &kBoat2;
    m.caption = "clear";
  } else if (cap.label == "Ctrl") {
    m.palette = &kShared;
    m.caption = "+D: mode";
  } else if (!WindowKeyCaption(cap.label).empty()) {
    m.caption = WindowKeyCaption(cap.label);
    m.windowKey = true;
  }
  return m;
}

// The characters printed on a cap: a letter once, else the shifted one above the plain one.
void CapCharacters(cairo_t* cr, const KeyCap& cap, double x, double y, double w, bool used) {
  SetColour(cr, used ? kInk : kFaint);
  // Caps without a printable character, the space bar among them, show their label in small type
  // instead.
  const bool character = cap.plain > ' ' && cap.plain != 27 && cap.plain != 8;
  if (!character) {
    Font(cr, 6.5);
    Text(cr, cap.label, x + 4, y + 10, w - 8);
    return;
  }
  if (cap.label.size() == 1 && cap.label[0] >= 'A' && cap.label[0] <= 'Z') {
    Font(cr, 10, used);
    Text(cr, cap.label, x + 4, y + 12);
    return;
  }
  Font(cr, 8.5, used);
  Text(cr, std::string(1, cap.shifted), x + 4, y + 10);
  Text(cr, std::string(1, cap.plain), x + 13, y + 17);
}

void DrawKeyboard(cairo_t* cr, double left, double top, bool twoPlayers) {
  for (const KeyCap& cap : UsKeyboard()) {
    // Each cap is inset by 1.5 on every side, leaving a gap of 3 between neighbours: a cap one
    // unit wide is drawn 31 by 31 points.
    const double x = left + cap.x * kUnit + 1.5;
    const double y = top + cap.y * kUnit + 1.5;
    const double w = cap.width * kUnit - 3;
    const double h = kUnit - 3;
    const Marking m = MarkingFor(cap, twoPlayers);
    RoundedBox(cr, x, y, w, h, 3.5);
    cairo_set_source_rgb(cr, 1, 1, 1);
    if (m.palette != nullptr) SetColour(cr, m.palette->fill);
    // The path is kept after filling, so that the stroke below outlines the same box.
    cairo_fill_preserve(cr);
    SetColour(cr, m.palette != nullptr ? m.palette->edge : Colour{0.75, 0.75, 0.75});
    cairo_set_line_width(cr, m.palette != nullptr ? 1.4 : 0.7);
    cairo_stroke(cr);
    CapCharacters(cr, cap, x, y, w, m.palette != nullptr);
    if (!m.caption.empty()) {
      if (m.windowKey) {
        SetColour(cr, kFaint);
        Font(cr, 6.5, false, true);
      } else {
        SetColour(cr, m.palette->edge);
        Font(cr, 7, true);
      }
      // Centred near the bottom edge and squeezed to leave 2 points free on each side; a one-unit
      // cap has 27 points for its caption.
      Text(cr, m.caption, x + w / 2, y + h - 4, w - 4, true);
    }
  }
}

// Here y is the baseline of the text beside the swatch, so the box reaches from 9 above it to 2
// below. The edge colour stays set afterwards, and the caller has to choose ink again.
void Swatch(cairo_t* cr, const Palette& p, double x, double y) {
  RoundedBox(cr, x, y - 9, 14, 11, 2);
  SetColour(cr, p.fill);
  cairo_fill_preserve(cr);
  SetColour(cr, p.edge);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// y is the running baseline, moved down after each row. The width is what remains up to the right
// margin: with x at 560 it is 842 - 28 - 560 = 254 points.
void DrawLegend(cairo_t* cr, double x, double y) {
  const double width = kPageWidth - kMargin - x;
  SetColour(cr, kInk);
  Font(cr, 10, true);
  Text(cr, "Colours", x, y);
  y += 16;
  Font(cr, 8.5);
  Swatch(cr, kBoat1, x, y);
  SetColour(cr, kInk);
  Text(cr, "boat 1 (one player: the player's yacht)", x + 20, y, width - 20);
  y += 15;
  Swatch(cr, kBoat2, x, y);
  SetColour(cr, kInk);
  Text(cr, "boat 2 (two players)", x + 20, y, width - 20);
  y += 24;
  SetColour(cr, kInk);

  Font(cr, 10, true);
  Text(cr, "Commands", x, y);
  y += 14;
  Font(cr, 8);
  for (const CommandKeys& c : CommandKeyTable()) {
    if (c.command >= '1' && c.command <= '9') continue;  // said once, with 0
    std::string meaning = c.meaning;
    if (c.command == '0') meaning = "sail tension 0, 10 ... 90 degrees";
    // The escapes are the UTF-8 bytes of the degree sign. A hex escape takes in every hex digit
    // after it, so the text right behind one must not begin with a digit or a letter from a to f.
    const std::string name =
        c.command == '0' ? "0\xC2\xB0..90\xC2\xB0" : ShortCommandName(c.command);
    Font(cr, 8, true);
    Text(cr, name, x, y, 52);
    Font(cr, 8);
    // Names end by 52 and meanings start at 56, so the columns stay 4 points apart however long a
    // name is.
    Text(cr, meaning, x + 56, y, width - 56);
    y += 12;
  }
  y += 12;

  Font(cr, 10, true);
  Text(cr, "Other keys", x, y);
  y += 14;
  Font(cr, 8);
  for (const SpecialKey& k : SpecialKeyTable()) {
    Font(cr, 8, true);
    Text(cr, k.key, x, y, 52);
    Font(cr, 8);
    Text(cr, k.meaning, x + 56, y, width - 56);
    y += 12;
  }
  y += 12;

  Font(cr, 10, true);
  Text(cr, "Keys of the window", x, y);
  y += 14;
  const char* windowKeys[][2] = {{"F1", "help"},
                                 {"F2", "the skipper's guide"},
                                 {"F7, F8", "slower and faster pace"},
                                 {"F9, Pause", "pause"},
                                 {"F10", "fast forward while held"},
                                 {"F11, Alt+Enter", "full screen"},
                                 {"F12", "sound off and on"}};
  for (const auto& [key, meaning] : windowKeys) {
    Font(cr, 8, true);
    Text(cr, key, x, y, 70);
    Font(cr, 8);
    Text(cr, meaning, x + 74, y, width - 74);
    y += 12;
  }
  y += 12;

  // A match on two machines is a two-player game, sailed from each keyboard as one player.
  Font(cr, 10, true);
  Text(cr, "Racing a friend on another machine", x, y);
  y += 14;
  Font(cr, 8);
  const char* matchLines[] = {
      "Each of you sails your own yacht with the one-player keys;",
      "Escape forgets only your own keys typed ahead, Ctrl+D is not sent.",
      "A key acts a race pass after it is typed.",
      "F9 pauses both games; the host's pace holds on both.",
  };
  for (const char* line : matchLines) {
    Text(cr, line, x, y, width);
    y += 12;
  }
}

void DrawPage(cairo_t* cr) {
  // An image surface starts out black, so the white ground has to be painted before anything else.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  SetColour(cr, kInk);
  Font(cr, 17, true);
  Text(cr, "Kelvane: keyboard overlay", kMargin, kMargin + 12);
  Font(cr, 9);
  Text(cr,
       "US keyboard layout. Shift makes no difference to a command key. Keys typed ahead "
       "are carried out one sail and one rudder command a turn.",
       kMargin, kMargin + 28, kPageWidth - 2 * kMargin);

  const double boardTop = kMargin + 56;
  // Six and a half key heights, 221 points. The second board therefore starts at 84 + 221 + 26 =
  // 331 and ends at 552, inside the page height of 595.
  const double boardHeight = 6.5 * kUnit;
  Font(cr, 12, true);
  Text(cr, "Two players", kMargin, boardTop - 6);
  DrawKeyboard(cr, kMargin, boardTop, true);
  const double secondTop = boardTop + boardHeight + 26;
  // The keyboard leaves the colour of its last cap on the context.
  SetColour(cr, kInk);
  Font(cr, 12, true);
  Text(cr, "One player", kMargin, secondTop - 6);
  DrawKeyboard(cr, kMargin, secondTop, false);
  // Allows 15 key units for the boards: 28 + 510 + 22 puts the legend at 560. A larger kUnit moves
  // it right and narrows it.
  DrawLegend(cr, kMargin + 15 * kUnit + 22, boardTop + 4);
}

bool WritePdf(const std::string& path) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Kelvane keyboard overlay");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, "the Kelvane developers");
  // A fixed date, so that an unchanged overlay gives an unchanged file.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2026-12-22T00:00:00Z");
  cairo_t* cr = cairo_create(surface);
  DrawPage(cr);
  cairo_show_page(cr);
  cairo_destroy(cr);
  // Finishing writes out the rest of the PDF, so the status is read only after it; read earlier,
  // it could miss a failed write. Cairo keeps an error on the surface, so a failed creation shows
  // up here too.
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

bool WritePng(const std::string& path) {
  constexpr double kScale = 2;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kPageWidth * kScale),
                                 static_cast<int>(kPageHeight * kScale));
  cairo_t* cr = cairo_create(surface);
  // DrawPage goes on working in points while the image gets two pixels for each, 1684 by 1190 in
  // all.
  cairo_scale(cr, kScale, kScale);
  DrawPage(cr);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace
}  // namespace kelvane

int main(int argc, char** argv) {
  const std::string arg = argc > 1 ? argv[1] : ".";
  if (arg == "--markdown") {
    std::fputs(kelvane::KeyTableMarkdown().c_str(), stdout);
    // Output is buffered, so a failed write may come to light only at the flush; it then gives
    // exit status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  bool ok = true;
  // Both files are tried even when the first fails, and either failure makes the exit status 1.
  for (const auto& [name, write] : {std::pair{"/keyboard-overlay.pdf", &kelvane::WritePdf},
                                    std::pair{"/keyboard-overlay.png", &kelvane::WritePng}}) {
    const std::string path = arg + name;
    if (!write(path)) {
      std::fprintf(stderr, "make_key_overlay: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  // Cairo and the font library keep caches for the life of the program; let them go, so that
  // a leak checker sees only what is really lost.
  cairo_debug_reset_static_data();
  FcFini();
  return ok ? 0 : 1;
}
