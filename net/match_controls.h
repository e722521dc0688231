// What a window or a page shares with a networked match: pause for both sides, the host's pace
// on both, the link kept alive while the front end stands still or waits, and what the match
// has to say beside the picture (on the status strip, never in the game's picture).
#pragma once

#include <string>

namespace kelvane::net {

class MatchBack;

// The front end's side, as the match tells it.
class MatchFront {
 public:
  virtual ~MatchFront() = default;
  // The match has begun: this side sails boat `seat` (1 the host's, 2 the guest's) and tells
  // `back` its pause and, on the host, its pace; the guest's own pace keys are off.
  virtual void MatchBegun(MatchBack* back, int seat) = 0;
  // The other side paused both games, or let them go on.
  virtual void FriendPaused(bool paused) = 0;
  // The guest's: the host's pace, game seconds a real second (fast forward included).
  virtual void HostPace(double rate) = 0;
  // What the match says now beside the picture ("" nothing).
  virtual void MatchNote(const std::string& note) = 0;
  // Before the game has begun (the host waits for its friend, with `note` to show): takes the
  // player's events; Escape or closing the window ends the program (ProgramExit).
  virtual void BeforeMatch(const std::string& note) = 0;
};

// The match's side, as the front end tells it.
class MatchBack {
 public:
  virtual ~MatchBack() = default;
  // This side's player paused both games, or let them go on.
  virtual void PausePressed(bool paused) = 0;
  // The host's pace changed (the pace keys, fast forward).
  virtual void PaceChanged(double rate) = 0;
  // The front end stands still or waits: messages are taken and the heartbeat kept.
  virtual void WhileWaiting() = 0;
};

}  // namespace kelvane::net
