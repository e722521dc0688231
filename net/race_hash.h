// What two games in lockstep compare after each race pass: a hash of everything that decides
// the race from there on (every yacht's values and key queues, the wind, the race clock, the
// way of play and where the random generator stands). Equal games give equal hashes on every
// build; a difference shows at the first pass it appears.
#pragma once

#include <cstdint>

#include "model/race_state.h"

namespace kelvane::net {

std::uint64_t RaceHash(const RaceState& st, std::uint32_t randomState);

}  // namespace kelvane::net
