// Text drawn at any pixel with the game's vector font (Game::fontGlyph, read from ASCS11.GRP).
#pragma once

namespace kelvane {

struct Game;

// The font file: 95 drawing strings, the glyphs of the characters from the blank to the tilde.
inline constexpr char kFontFile[] = "ASCS11.GRP";

// Draws st.textString at (st.textX, st.textY) in the colour of st.textColour's leading number.
// A glyph that is no drawing string fails with a PlatformError naming the font file.
void DrawText(Game& g);

}  // namespace kelvane
