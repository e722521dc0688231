// One side of a networked match, as the program starts it: it meets the other side (the host
// waits for its guest, the guest joins), the two say hello, and this side's game is set for
// the match: the host's time of day as its clock, the way of play two players typed as the
// host's answer, this skipper's race keys handed to the lockstep stage, and that stage in front
// of the backend and beside the game's other watchers.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "net/address.h"
#include "net/lockstep.h"
#include "net/match_controls.h"
#include "net/peer.h"
#include "net/seat_keys.h"
#include "net/server_meeting.h"
#include "platform/backend.h"
#include "session/session.h"

namespace kelvane::net {

// The version of the recordings this game writes and reads, as a hello names it.
inline constexpr int kRecordingFormat = 1;

struct MatchOptions {
  Seat seat = Seat::kHost;
  Address address;
  std::optional<ServerPlace> server;  // where the two meet, for a match through a server
  int delay = 1;                      // the host's choice
};

// The side a command line asks for: hosting at `hostAt` ("[ADDRESS:]PORT") or joining at
// `joinAt` ("ADDRESS:PORT"), or through a server ("ws://SERVER:PORT", "ws://SERVER:PORT/CODE"),
// with the host's delay. A NetError names a wrong address.
MatchOptions MatchOptionsOf(const std::optional<std::string>& hostAt,
                            const std::optional<std::string>& joinAt, std::optional<int> delay);

class Match {
 public:
  // Meets the other side, exchanges hellos and sets this side's game for the match: `game`
  // were made as for a game of its own. `front` is the window's (nullptr headless): it shows
  // the waiting, and shares its pause and pace with the match. A NetError (its one line) when
  // the two cannot meet.
  Match(const MatchOptions& options, Backend& behind, MatchFront* front, SessionOptions& game);
  ~Match();
  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  // What the session's game runs on: the lockstep stage in front of the backend.
  Backend& Stage() { return *stage_; }
  // This side's game has ended for `reason`: the other side is told why.
  void Ended(ExitReason reason);
  // The match's figures: its passes and their waits, and the bytes each way.
  std::string Figures() const;

 private:
  void Prepare(SessionOptions& options);

  MatchOptions options_;
  std::unique_ptr<Peer> peer_;
  Hello theirs_;
  long secondsOfDay_ = 0;
  int delay_ = 1;
  Backend& behind_;
  MatchFront* front_;
  std::unique_ptr<Lockstep> stage_;
};

}  // namespace kelvane::net
