// Which yacht keeps clear when the two are about to meet; sets avoidCommand.
#pragma once

namespace kelvane {

struct Game;

void CheckRightOfWay(Game& g);

}  // namespace kelvane
