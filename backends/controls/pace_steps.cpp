#include "backends/controls/pace_steps.h"

#include <array>

namespace kelvane {

namespace {

// Small steps near the normal pace, where a newcomer looks for the one to follow, and
// doubling ones away from it; each one the strip writes in a few characters ("0.75x").
constexpr std::array<double, 8> kSteps = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
// Paces this close are one (a pace read back from a file may have lost its last bits).
constexpr double kSame = 1e-9;
static_assert(kSteps.front() == kSlowestStep && kSteps.back() == kFastestStep);

}  // namespace

std::span<const double> PaceSteps() {
  return kSteps;
}

double SlowerPace(double pace) {
  for (auto step = kSteps.rbegin(); step != kSteps.rend(); ++step) {
    if (*step < pace - kSame) return *step;
  }
  return pace;
}

double FasterPace(double pace) {
  for (double step : kSteps) {
    if (step > pace + kSame) return step;
  }
  return pace;
}

}  // namespace kelvane
