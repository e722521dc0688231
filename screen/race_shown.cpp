/*
 * Rounds the stored way of play and race clock to whole numbers before TellShown adds the guide.
 */
#include "screen/race_shown.h"

#include "platform/numbers.h"
#include "screen/game.h"
#include "screen/tell_shown.h"

namespace kelvane {

void ShowRace(Game& g, bool passBegun) {
  TellShown(g, {Showing::kRace, RoundToInt(g.st.playMode),
                static_cast<int>(RoundNearest(g.st.raceClock)), passBegun});
}

}  // namespace kelvane
