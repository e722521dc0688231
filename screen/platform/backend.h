// The one small interface between the virtual PC and whatever shows it: a window, a headless
// run with a virtual clock, later a browser. Only backends own real time.
#pragma once

namespace kelvane {

class VirtualPC;

// What the game is showing, so that a backend can offer the right help, hints and on-screen
// keys. It never changes what the game draws or decides.
enum class Showing {
  kTitle,                 // the title, before the seed question
  kSeedQuestion,          // seed the random generator, Y/N
  kSeedInput,             // typing the seed
  kCourseMap,             // the course being drawn
  kInstructionsQuestion,  // instructions, Y/N
  kInstructions,          // the pages of instructions
  kPlayModeQuestion,      // way of play 1..3
  kLengthQuestion,        // game length 0..9
  kDifficultyQuestion,    // difficulty 0..9
  kRace,                  // from the race screen until the match ends
  kRaceEnd,               // the winner, the taunt, the time breakdown
  kRaceAgainQuestion,     // race again, Y/N
};

struct ShowingInfo {
  Showing screen = Showing::kTitle;
  // The way of play once chosen: 0 one player against the computer, 1 the computer sails
  // both, 2 two players; -1 before it is chosen.
  int playMode = -1;
  bool operator==(const ShowingInfo&) const = default;
};

// Where the headless clock's day starts unless a key script sets it with {clock HH:MM:SS}.
constexpr long kDefaultStartOfDay = 12 * 3600;  // 12:00:00

class Backend {
 public:
  virtual ~Backend() = default;

  // Called once by the VirtualPC constructor.
  virtual void Attach(VirtualPC& pc) = 0;

  // Seconds since the program started, on the backend's timeline (virtual when headless).
  virtual double Now() = 0;

  // The time of day in whole seconds since midnight, 0..86399. A window reads the host's
  // clock; headless counts from its start of day on the virtual clock.
  virtual long SecondsOfDay() { return (kDefaultStartOfDay + static_cast<long>(Now())) % 86400; }

  // The game tells what it is showing now (called on every change of screen or question).
  virtual void Shown(const ShowingInfo& info) { (void)info; }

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

  // The game is about to look at the keyboard buffer for the `poll`-th time (from 1) in the
  // race pass with the race clock at `raceClock` (a script types the keys held for this look).
  virtual void RacePoll(int raceClock, int poll) {
    (void)raceClock;
    (void)poll;
  }

  // The race has ended (the first step of the race end): keys held for passes that never came
  // are dropped.
  virtual void RaceEnded() {}

  // The key script is a recorded game played again (--replay): it supplies every key of the
  // game, and a window's keyboard drives the replay instead (headless changes nothing).
  virtual void StartReplay() {}
  // The player left the replay before its recording was used up (a window quit or closed).
  virtual bool ReplayLeftEarly() const { return false; }
};

}  // namespace kelvane
