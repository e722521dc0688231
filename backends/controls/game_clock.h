// The game's clock in a window: real time run at a rate that can change, and that stops while
// the game is paused and goes on from where it stood.
#pragma once

namespace kelvane {

class GameClock {
 public:
  // The game's time when the real time is `real` (seconds on the same timeline as every call).
  double Now(double real) const;
  // From `real` on, the game runs at `rate` game seconds a real second.
  void SetRate(double rate, double real);
  // From `real` on, the game stands still (or runs again).
  void SetStopped(bool stopped, double real);
  bool Stopped() const { return stopped_; }
  double Rate() const { return rate_; }
  // Real seconds from `real` until the game's time reaches `gameTime` (0 when it has; a very
  // large number while stopped).
  double RealSecondsUntil(double gameTime, double real) const;

 private:
  // Starts a new stretch at `real`, carrying over the game time reached.
  void Rebase(double real);

  double baseGame_ = 0;  // the game's time at baseReal_
  double baseReal_ = 0;
  double rate_ = 1;
  bool stopped_ = false;
};

}  // namespace kelvane
