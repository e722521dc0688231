// The guide's text in a real font: DejaVu Sans (Debian's fonts-dejavu-core) through SDL_ttf,
// at any pixel size, each glyph blended onto a plain background. Without the font it draws the
// game's own 8x8 font, enlarged by whole pixels.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "backends/controls/frame.h"
#include "backends/sdl/canvas.h"

namespace kelvane {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

class GuideFont {
 public:
  // Looks for the font files; `regular` and `bold` name them ("" for the Debian paths).
  explicit GuideFont(std::string regular = "", std::string bold = "");
  ~GuideFont();
  GuideFont(const GuideFont&) = delete;
  GuideFont& operator=(const GuideFont&) = delete;

  // Whether the real font is drawn (else the 8x8 one).
  bool Real() const { return real_; }
  // The size the text is measured and drawn at: pixels from one line to the next.
  void SetLineHeight(int pixels);
  int LineHeight() const { return lineHeight_; }
  int Width(const std::string& text, bool bold);
  // Draws `text` with its top left at (x, y), in `ink` over the `paper` already there, no
  // further right than `right`.
  void Draw(Canvas& canvas, int x, int y, const std::string& text, bool bold, Rgb ink, Rgb paper,
            int right);

 private:
  TTF_Font* Face(bool bold);

  bool real_ = false;
  std::string paths_[2];
  int lineHeight_ = 10;
  int points_ = 8;                                   // the real font's size
  std::map<std::pair<int, bool>, TTF_Font*> faces_;  // by size and weight
};

}  // namespace kelvane
