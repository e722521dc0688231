// What the window and the page do alike as the game's backend: the game's time runs on a clock
// that the player stops, speeds up and slows down (pause, the help, fast forward, the chosen
// pace, a replay's pace); a game that is stopped is held; the keys typed while it stands still
// are kept for its next look at the keyboard; a key the game asks for is waited for; a replay's
// step ends at the next race pass; and a replay that has ended keeps its last screen until the
// player lets it go. In a networked match the pause is both sides', the host's pace holds on
// both, and the link is kept while the front end waits. Each front end says how it takes its
// events, keeps its picture and sound going, and waits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "backends/controls/game_clock.h"
#include "backends/controls/kept_keys.h"
#include "backends/controls/play_controls.h"
#include "backends/controls/replay_controls.h"
#include "net/match_controls.h"
#include "platform/backend.h"

namespace kelvane {

class FrontEnd : public Backend, public net::MatchFront {
 public:
  void Attach(VirtualPC& pc) override { pc_ = &pc; }
  // The game's time: the real time less the stops, at the pace of the controls.
  double Now() override { return clock_.Now(RealNow()); }
  // Takes events and keeps the picture and the sound going until the game's time has passed.
  void Sleep(double seconds) override;
  // Holds while the game is stopped, then takes the events that have come; when `blocking`,
  // waits until a key is in the buffer. A replay's recording types every key: a key it does not
  // hold is the end of the replay.
  void KeyWanted(bool blocking) override;

  // The keys typed while the game stood still, waiting for its next look at the keyboard.
  std::size_t KeysWaiting() const { return kept_.Count(); }
  // The player has stepped the pace in this run (a pace then worth keeping for the next).
  bool PaceStepped() const { return paceStepped_; }

  // The match's side of the front end (net/match_controls.h).
  void MatchBegun(net::MatchBack* back, int seat) override;
  void FriendPaused(bool paused) override;
  void HostPace(double rate) override;
  void MatchNote(const std::string& note) override;
  void BeforeMatch(const std::string& note) override { MatchNote(note); }

 protected:
  // The longest a wait lasts before the events are taken again; in a networked match, before
  // the link is served again.
  static constexpr double kLongestWait = 1.0;
  static constexpr double kLongestMatchWait = 0.05;

  // `speed` is the chosen pace (2 = twice as fast); with `replay` the game plays a recording
  // that supplies every key.
  FrontEnd(double speed, bool replay);

  // Seconds on the front end's real clock.
  virtual double RealNow() const = 0;
  // Takes the events that have come: the player's keys into the key buffer, the player's
  // controls carried out. Throws ProgramExit when the player ends the program.
  virtual void TakeEvents() = 0;
  // Keeps the picture and the sound going: presents a frame that is due, hands on the tones.
  virtual void Service() = 0;
  // Waits at most `seconds` (less when a frame, a blink or a tone is due), or until an event.
  virtual void Wait(double seconds) = 0;
  // The clock and the sound follow a change of the controls, and the front end shows it.
  virtual void ControlsChanged() = 0;
  // The game asks for a key, waiting for one when `blocking`; and has done asking.
  virtual void KeyAsked(bool blocking) { (void)blocking; }
  virtual void KeyAskEnded(bool blocking) { (void)blocking; }

  // The game looks at the keyboard: returns only when it may go on (not paused, no help
  // showing), with the keys kept meanwhile at the end of the key buffer.
  void HoldThenHandOverKeys();
  // The player typed `key`, a key of the game: into the key buffer, or kept while the game
  // stands still (and, once it goes on, until its next look, so that keys stay in the order
  // typed). A replay takes no keys of the player.
  void KeyTyped(const std::string& key);
  // A key of the player has reached the key buffer.
  virtual void KeyBuffered(const std::string& key) { (void)key; }
  // The player steps the chosen pace one step slower or faster (pace_steps.h).
  void StepPace(bool faster);
  // A race pass has begun (the game says so): a step of a replay ends here.
  void RacePassBegun();

  // A networked match: the boat this side sails (0 none), who paused, what the match says.
  int MatchSeat() const { return seat_; }
  bool PausedByFriend() const { return friendPaused_ && controls_.PausedByPlayer(); }
  const std::string& MatchNoteText() const { return note_; }
  // The events have been taken: the match hears of this player's pause and pace.
  void TellMatch();
  // The longest wait before the events, and the link, are served again.
  double LongestWait() const { return back_ != nullptr ? kLongestMatchWait : kLongestWait; }

  VirtualPC* pc_ = nullptr;
  PlayControls controls_;
  std::optional<ReplayControls> replay_;
  GameClock clock_;

 private:
  // One wait, then the events that came and what is due.
  void WaitAWhile();
  // Hands the kept keys to the game, unless it stands still.
  void HandOverKeys();
  // The replay has ended (its recording is used up, or holds only the answer that ended its
  // game): its last screen stays until a key or the end of the program.
  [[noreturn]] void ReplayEnded();

  KeptKeys kept_;
  bool paceStepped_ = false;
  net::MatchBack* back_ = nullptr;
  int seat_ = 0;
  bool friendPaused_ = false;
  bool toldPaused_ = false;
  double toldRate_ = 1.0;  // the host's pace as the other side knows it
  std::string note_;
};

}  // namespace kelvane
