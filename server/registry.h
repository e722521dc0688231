// The matches a server holds, by code: a host asks for a new one, a guest joins it by its code,
// watchers watch it; once met, what one side sends is relayed to the other unread, and kept
// (bounded) for watchers who come late. When one side's link ends the other's is closed, and
// the match ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/seat_keys.h"
#include "server/caps.h"
#include "server/match_codes.h"
#include "server/wrong_tries.h"

namespace kelvane::server {

class RelaySession;

// What a connection asked for by its path.
enum class Role : unsigned char { kHost, kGuest, kWatcher };

struct Room {
  using Clock = std::chrono::steady_clock;
  long number = 0;
  std::string code;
  std::weak_ptr<RelaySession> host;
  std::weak_ptr<RelaySession> guest;
  std::vector<std::weak_ptr<RelaySession>> watchers;
  bool met = false;
  bool ended = false;
  Clock::time_point begun{};
  std::string hostAddress;
  std::string guestAddress;
  // The relayed messages from the hello on, each as a watcher takes it (kind 10), after its
  // size in two bytes; no longer kept once the match grows past its bound.
  std::string kept;
  bool keeping = true;
  std::uint64_t relayed = 0;
  int watched = 0;  // watchers in all
};

class Registry {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Registry(const Caps& caps) : caps_(caps), wrong_(caps) {}

  // `session`, shaken hands, asks for `role` (by `code` for a guest or a watcher, as typed).
  // Refused with a close of its own (the session's Refuse) when it cannot have it.
  void Arrive(const std::shared_ptr<RelaySession>& session, Role role, const std::string& code);
  // One message that `session`, a side of a met match, sent: to the other side, and to the
  // watchers.
  void Relay(RelaySession& session, std::string bytes);
  // `session`'s link has ended.
  void Left(RelaySession& session);
  // Drops the sides that have been silent too long.
  void Sweep(Clock::time_point now);
  // Closes every match's connections, each with `reason`.
  void CloseAll(const std::string& reason);

  std::size_t Matches() const { return rooms_.size(); }
  std::size_t KeptInAll() const { return keptInAll_; }

 private:
  void Join(const std::shared_ptr<RelaySession>& session, Room& room);
  void Watch(const std::shared_ptr<RelaySession>& session, Room& room);
  void StopKeeping(Room& room);
  void End(Room& room, const std::string& why);

  const Caps& caps_;
  CodeBook codes_;
  WrongTries wrong_;
  std::unordered_map<std::string, std::shared_ptr<Room>> rooms_;
  std::size_t keptInAll_ = 0;
  long matchesBegun_ = 0;
};

}  // namespace kelvane::server
