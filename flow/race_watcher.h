// Something that follows the race loop's passes: keys typed ahead for a pass, a recorder that
// stamps race keys with their pass, a limit on the passes of a run.
#pragma once

namespace kelvane {

class RaceWatcher {
 public:
  virtual ~RaceWatcher() = default;
  // A race pass has begun with the race clock at `raceClock`, before it first looks at the
  // keyboard.
  virtual void RacePassBegun(int raceClock) = 0;
  // The race has ended (the first step of the race end).
  virtual void RaceEnded() = 0;
};

}  // namespace kelvane
