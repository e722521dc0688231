// The one small interface between the virtual PC and whatever shows it: a window, a page or a
// headless run with a virtual clock. A backend shows, sounds and keeps time; only backends own
// real time.
#pragma once

namespace kelvane {

class VirtualPC;

// What the game shows now, and what the backend shows beside the picture: both defined by the
// game above the platform, which tells the one and asks the other. The virtual PC hands them on
// unread: declared only, they cannot be read here, and nothing else can be handed over in
// their place.
struct ShowingInfo;
struct ShownBeside;

// Where the day starts on a virtual clock.
constexpr long kDefaultStartOfDay = 12 * 3600;  // 12:00:00

class Backend {
 public:
  virtual ~Backend() = default;
  // Called once by the VirtualPC constructor.
  virtual void Attach(VirtualPC& pc) = 0;
  // Seconds since the program started, on the backend's timeline (virtual when headless).
  virtual double Now() = 0;
  // The time of day in whole seconds since midnight, 0..86399.
  virtual long SecondsOfDay() { return (kDefaultStartOfDay + static_cast<long>(Now())) % 86400; }
  // Lets `seconds` of game time pass. A window pumps events and presents while it sleeps.
  virtual void Sleep(double seconds) = 0;
  // Takes pending events without waiting (keys into the key buffer; a closed window throws
  // ProgramExit) and presents the screen when it changed and a frame is due.
  virtual void Poll() = 0;
  // The game asks for a key and the key buffer is empty. When `blocking`, return only once a
  // key is pushed (or end the program with ProgramExit); otherwise a key may or may not come.
  virtual void KeyWanted(bool blocking) = 0;
  // Whether a player is there to type keys (false for a run that takes keys only from its
  // script: then a race whose script has no key left for it takes none again).
  virtual bool PlayerTypes() const { return true; }
  // What the game shows now: told at every change of what it shows (and again as it goes on).
  virtual void Shown(const ShowingInfo& info) { (void)info; }
  // The game asks what the backend shows beside the picture: it fills in `beside` (left as it
  // is, nothing).
  virtual void ShowsBeside(ShownBeside& beside) { (void)beside; }
};

}  // namespace kelvane
