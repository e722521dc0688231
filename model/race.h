// The race as the sailing and the rules see it: the state they change and the seam through
// which they show it, hear it and draw chance. The Game holds one for its own state and screen;
// tests hold one on a state and a recording seam.
#pragma once

#include "model/race_seam.h"
#include "model/race_state.h"

namespace kelvane {

struct Race {
  RaceState& st;
  RaceSeam& seam;
};

}  // namespace kelvane
