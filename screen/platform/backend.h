// The one small interface between the virtual PC and whatever shows it: a window, a headless
// run with a virtual clock, later a browser. Only backends own real time.
#pragma once

namespace kelvane {

class VirtualPC;

class Backend {
 public:
  virtual ~Backend() = default;

  // Called once by the VirtualPC constructor.
  virtual void Attach(VirtualPC& pc) = 0;

  // Seconds since the program started, on the backend's timeline (virtual when headless).
  virtual double Now() = 0;

  // Lets `seconds` of game time pass (scaled by --speed in a window). A window pumps events
  // and presents the screen while it sleeps; headless only advances its clock.
  virtual void Sleep(double seconds) = 0;

  // Takes pending events without waiting: keys into the key buffer, a closed window
  // (throws ProgramExit). Presents the screen when it changed and a frame is due.
  virtual void Poll() = 0;

  // The game asks for a key outside a race and the key buffer is empty. When `blocking`, the
  // backend returns only after it has pushed a key (a window waits for the player, sleeping;
  // headless types the next key of its script or ends the run with ProgramExit{0}). When not
  // blocking, it may push a key or return without one (headless types the next script key or
  // ends the run when none is left).
  virtual void KeyWanted(bool blocking) = 0;

  // A race pass has begun with the race clock at `raceClock` (headless releases the keys held
  // for that pass).
  virtual void RacePassBegun(int raceClock) { (void)raceClock; }

  // The race has ended (the first step of the race end): keys held for passes that never came
  // are dropped.
  virtual void RaceEnded() {}
};

}  // namespace kelvane
