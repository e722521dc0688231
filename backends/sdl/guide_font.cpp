/*
 * Measures and draws single lines of text, with SDL_ttf when both font files open and with the 8x8
 * font otherwise. The constructor settles this by opening both weights once. Face then opens a
 * face for a size and weight when it is first asked for and keeps it until the destructor.
 * SetLineHeight fixes the size that Width and Draw share, so it has to come before either when the
 * size changes.
 */
#include "backends/sdl/guide_font.h"

#include <unistd.h>

#include <algorithm>

namespace kelvane {

namespace {

const char kRegularPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kBoldPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The 8x8 font's enlargement for a line height (a glyph and two rows of space under it).
int BitmapScale(int lineHeight) {
  // A height of 25 gives 2, and heights below 20 give 1.
  return std::max(1, lineHeight / 10);
}

bool Readable(const std::string& path) {
  return access(path.c_str(), R_OK) == 0;
}

}  // namespace

GuideFont::GuideFont(std::string regular, std::string bold) {
  paths_[0] = regular.empty() ? kRegularPath : std::move(regular);
  paths_[1] = bold.empty() ? kBoldPath : std::move(bold);
  // TTF_Init comes last in the test, so TTF_Quit is owed only after it has succeeded.
  if (Readable(paths_[0]) && Readable(paths_[1]) && TTF_Init() == 0) {
    real_ = true;
    // A face that opens but cannot be read is no font.
    if (Face(false) == nullptr || Face(true) == nullptr) {
      // Faces are closed before TTF_Quit, and clearing the map and real_ keeps the destructor from
      // doing either a second time.
      for (auto& [key, face] : faces_) {
        if (face != nullptr) TTF_CloseFont(face);
      }
      faces_.clear();
      TTF_Quit();
      real_ = false;
    }
  }
}

GuideFont::~GuideFont() {
  if (!real_) return;
  for (auto& [key, face] : faces_) {
    if (face != nullptr) TTF_CloseFont(face);
  }
  TTF_Quit();
}

void GuideFont::SetLineHeight(int pixels) {
  // A height of 20 gives 16 points; the floors keep both sizes positive.
  lineHeight_ = std::max(pixels, 8);
  // DejaVu Sans runs about 1.16 times its size from one line to the next.
  points_ = std::max(6, lineHeight_ * 100 / 125);
}

TTF_Font* GuideFont::Face(bool bold) {
  const std::pair<int, bool> key{points_, bold};
  const auto found = faces_.find(key);
  if (found != faces_.end()) return found->second;
  TTF_Font* face = TTF_OpenFont(paths_[bold ? 1 : 0].c_str(), points_);
  if (face != nullptr) TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
  // A failed open is kept as nullptr too, so that size and weight is not tried again; callers must
  // test for it.
  faces_[key] = face;
  return face;
}

int GuideFont::Width(const std::string& text, bool bold) {
  TTF_Font* face = real_ ? Face(bold) : nullptr;
  int w = 0;
  int h = 0;
  if (face != nullptr && TTF_SizeUTF8(face, text.c_str(), &w, &h) == 0) return w;
  // Counts bytes, as Canvas::Text does when it draws, so the two agree on the width.
  return TextWidth(text, BitmapScale(lineHeight_));
}

void GuideFont::Draw(Canvas& canvas, int x, int y, const std::string& text, bool bold, Rgb ink,
                     Rgb paper, int right) {
  if (text.empty()) return;
  TTF_Font* face = real_ ? Face(bold) : nullptr;
  SDL_Surface* glyphs =
      face != nullptr ? TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255})
                      : nullptr;
  if (glyphs == nullptr) {
    const int s = BitmapScale(lineHeight_);
    // Centres the enlarged glyphs in the line: at height 25 they are 16 pixels tall and start 4
    // down.
    canvas.Text(x, y + (lineHeight_ - 8 * s) / 2, text, s, canvas.Pack(ink.r, ink.g, ink.b));
    return;
  }
  // The rendered line is centred in the line's height; only its coverage (alpha) is used.
  const int top = y + (lineHeight_ - glyphs->h) / 2;
  // When x is already past the right limit the width is negative, and Clip makes it 0.
  const ScreenBox box = canvas.Clip(ScreenBox{x, top, std::min(glyphs->w, right - x), glyphs->h});
  if (SDL_MUSTLOCK(glyphs)) SDL_LockSurface(glyphs);
  const SDL_PixelFormat* format = glyphs->format;
  for (int row = box.y; row < box.y + box.h; ++row) {
    // The blended rendering has 32-bit pixels, which this cast relies on.
    const auto* src = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(glyphs->pixels) + (row - top) * glyphs->pitch);
    uint32_t* dst = canvas.Row(row);
    for (int col = box.x; col < box.x + box.w; ++col) {
      // Columns count from x and not from box.x, so text cut at the canvas's left edge still reads
      // the matching source pixel.
      const uint32_t a = (src[col - x] & format->Amask) >> format->Ashift;
      if (a == 0) continue;
      auto mix = [a](uint8_t over, uint8_t under) {
        // Adding 127 rounds to the nearest value: 235 over 16 at coverage 128 is 32112 / 255,
        // about 125.9, and gives 126.
        return static_cast<uint8_t>((over * a + under * (255 - a) + 127) / 255);
      };
      dst[col] = canvas.Pack(mix(ink.r, paper.r), mix(ink.g, paper.g), mix(ink.b, paper.b));
    }
  }
  if (SDL_MUSTLOCK(glyphs)) SDL_UnlockSurface(glyphs);
  SDL_FreeSurface(glyphs);
}

}  // namespace kelvane
