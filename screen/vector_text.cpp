#include "screen/vector_text.h"

#include <string>

#include "platform/number_format.h"
#include "platform/numbers.h"
#include "platform/platform_error.h"
#include "screen/game.h"

namespace kelvane {

namespace {

// The pen colour of a text: the leading number of textColour, and anything but black is
// drawn white.
int TextPenColour(const std::string& textColour) {
  int c = RoundToInt(NumericValue(textColour));
  if (c < 0 || c > 1) c = 1;
  return c;
}

}  // namespace

void DrawText(Game& g) {
  RaceState& st = g.st;
  st.scratchText = st.textString;
  const int c = TextPenColour(st.textColour);

  // Full scale, the text's colour, no rotation; the pen goes blind to the text's start and one
  // character cell's lead-in to the right of it.
  std::string& commands = st.lineText;
  commands.assign("S4C").append(NumberText(static_cast<float>(c))).append("A0BM");
  commands.append(NumberText(static_cast<float>(st.textX))).append(",");
  commands.append(NumberText(static_cast<float>(st.textY))).append("BR").append(NumberText(7.0f));
  g.pc.Draw(commands);

  // Each glyph leaves the pen where the next character begins.
  for (const char ch : st.scratchText) {
    const int k = static_cast<unsigned char>(ch) - 31;
    // The font holds the printable characters only; anything else has no glyph to draw.
    if (k < 1 || k > 95) continue;
    try {
      g.pc.Draw(g.fontGlyph[k]);
    } catch (const PlatformError& error) {
      // The glyph came from the font file: say so, and whose glyph it is.
      throw PlatformError(std::string(kFontFile) + ": the glyph of \"" + std::string(1, ch) +
                          "\": " + error.what());
    }
  }
}

}  // namespace kelvane
