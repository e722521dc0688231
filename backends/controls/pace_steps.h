// The pace a player chooses in the window or the page, in steps from a quarter of the normal
// pace to four times it: the same pace --speed sets (game seconds a real second). Only the
// waits between the game's steps get longer or shorter; what the game does, pass by pass, is
// the same at every pace.
#pragma once

#include <span>

namespace kelvane {

inline constexpr double kSlowestStep = 0.25;
inline constexpr double kFastestStep = 4.0;

// The steps, slowest first.
std::span<const double> PaceSteps();

// The next step slower than `pace` (a pace between two steps goes to the one below it); the
// slowest step and anything slower stay as they are.
double SlowerPace(double pace);
// The next step faster than `pace`; the fastest step and anything faster stay as they are.
double FasterPace(double pace);

}  // namespace kelvane
