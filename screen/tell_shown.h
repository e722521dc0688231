// The game tells the front end what it shows now, through the virtual PC.
#pragma once

#include "screen/game.h"
#include "screen/showing.h"

namespace kelvane {

// Hands `info` over with the skipper's guide the game keeps.
inline void TellShown(Game& g, ShowingInfo info) {
  info.guide = g.guideText;
  g.pc.Shown(info);
}

}  // namespace kelvane
