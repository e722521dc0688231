/*
 * Game time grows in a straight line from a base point. SetRate and SetStopped rebase first, so a
 * new setting never alters time already counted.
 */
#include "backends/controls/game_clock.h"

namespace kelvane {

namespace {

constexpr double kForever = 1e9;

}  // namespace

double GameClock::Now(double real) const {
  if (stopped_ || real <= baseReal_) return baseGame_;
  return baseGame_ + (real - baseReal_) * rate_;
}

void GameClock::Rebase(double real) {
  // Must come before baseReal_ moves, since Now reads it. While stopped, only baseReal_ advances,
  // which drops the pause.
  baseGame_ = Now(real);
  if (real > baseReal_) baseReal_ = real;
}

void GameClock::SetRate(double rate, double real) {
  Rebase(real);
  rate_ = rate > 0 ? rate : 1;
}

void GameClock::SetStopped(bool stopped, double real) {
  Rebase(real);
  stopped_ = stopped;
}

double GameClock::RealSecondsUntil(double gameTime, double real) const {
  const double left = gameTime - Now(real);
  if (left <= 0) return 0;
  if (stopped_) return kForever;
  return left / rate_;
}

}  // namespace kelvane
