// The one small interface between the virtual PC and whatever shows it: a window, a page or a
// headless run with a virtual clock. A backend shows, sounds and keeps time; only backends own
// real time.
#pragma once

#include <string>
#include <vector>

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

// The skipper's guide, for a backend that shows it beside the picture: plain lines of text, and
// the latest events with a count of all of them, so that a backend can tell which are new.
struct GuideText {
  std::vector<std::string> lines;   // the events are the last lines too
  std::vector<std::string> events;  // the latest few, oldest first
  long eventCount = 0;              // every event so far
  long version = 0;                 // counts every change of the text
};

struct ShowingInfo {
  Showing screen = Showing::kTitle;
  // The way of play once chosen: 0 one player against the computer, 1 the computer sails
  // both, 2 two players; -1 before it is chosen.
  int playMode = -1;
  // The race clock while a race shows (told again at every pass); 0 on other screens.
  int raceClock = 0;
  // The guide, while the game keeps one; it changes at every yacht's turn while the backend
  // wants it (see its version).
  const GuideText* guide = nullptr;
  bool operator==(const ShowingInfo&) const = default;
};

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
  // What the game shows now: every change of screen or question, and every race pass.
  virtual void Shown(const ShowingInfo& info) { (void)info; }
  // Whether the backend shows the skipper's guide now: the game works out its facts only while
  // one does.
  virtual bool WantsGuide() { return false; }
};

}  // namespace kelvane
