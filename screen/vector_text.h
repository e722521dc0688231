// Text drawn at any pixel with the game's vector font (fontGlyph, read from ASCS11.GRP).
#pragma once

namespace kelvane {

struct Game;

// Draws st.textString at (st.textX, st.textY) in the colour of st.textColour's leading number.
void DrawText(Game& g);

}  // namespace kelvane
