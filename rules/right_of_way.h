// Which yacht keeps clear when the two are about to meet; sets avoidCommand.
#pragma once

namespace kelvane {

struct Race;

void CheckRightOfWay(Race& race);

}  // namespace kelvane
