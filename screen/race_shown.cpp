#include "screen/race_shown.h"

#include "platform/numbers.h"
#include "screen/game.h"

namespace kelvane {

void ShowRace(Game& g) {
  g.pc.Shown(Showing::kRace, RoundToInt(g.st.playMode),
             static_cast<int>(RoundNearest(g.st.raceClock)));
}

}  // namespace kelvane
