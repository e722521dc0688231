// The race's tunes as music strings for the virtual PC's player.
#pragma once

#include "model/race_seam.h"

namespace kelvane {

const char* TuneText(RaceTune tune);

}  // namespace kelvane
