// Yachts that nothing but a command can move. A yacht with every sail down, no way on and no
// heel feels no force from any wind: the boat dynamics leave it where it lies, heading as it
// heads, and its turn changes nothing of it while no command waits. A parked yacht sails no
// turn at all. Once the gun has gone, two such yachts stay as they are pass after pass, and
// so do the marks and the incidents they are judged by: only a key can change the race.
#pragma once

#include <array>
#include <optional>

namespace kelvane {

struct RaceState;

// What of a yacht lying still the race goes by: where it lies and heads, its leg and the times
// it reached the marks, its helm and trim.
struct StillYacht {
  float posX = 0;
  float posY = 0;
  float heading = 0;
  float legStatus = 0;
  float rudderAngle = 0;
  float sailTension = 0;
  float turnSense = 0;
  std::array<float, 8> markTime{};
  bool operator==(const StillYacht&) const = default;
};

// Both yachts lying still, and the way of play that says who sails them.
struct StillYachts {
  float playMode = 0;
  std::array<StillYacht, 3> yachts{};  // [1] and [2]
  bool operator==(const StillYachts&) const = default;
};

// After the gun, where each yacht is parked after its finish or is sailed by a player (and not
// finished) with every sail down, no way on, no heel and no command waiting: what of them the
// race goes by. Otherwise (a yacht may move by itself) nothing.
std::optional<StillYachts> YachtsLyingStill(const RaceState& st);

}  // namespace kelvane
