/*
 * Pairs sessions into rooms and carries their messages. Arrive puts a session into a room or
 * refuses it; Relay then passes a side's message on and adds it to the room's record, from which
 * watchers read at their own pace. A side's Left closes the other side and runs End, which takes
 * the room out of rooms_ and frees its code. keptInAll_ is the sum of the sizes of all the held
 * rooms' records, so whatever changes a record must change it too. There are no locks: main runs
 * the io_context on a single thread.
 */
#include "server/registry.h"

#include <iostream>
#include <optional>

#include "net/match_code.h"
#include "net/messages.h"
#include "server/relay_session.h"

namespace kelvane::server {

namespace {

using Clock = std::chrono::steady_clock;

// The close code of a side whose friend's link has ended, and of the server going away.
constexpr std::uint16_t kGoingAway = 1001;

// Null once the session object is gone. Rooms hold sessions weakly while sessions hold their room
// strongly, so the two don't keep each other alive.
std::shared_ptr<RelaySession> Live(const std::weak_ptr<RelaySession>& side) {
  return side.lock();
}

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void Registry::Arrive(const std::shared_ptr<RelaySession>& session, Role role,
                      const std::string& code) {
  const Clock::time_point now = Clock::now();
  if (role == Role::kHost) {
    // A refused host has no room, so Left finds nothing to undo when its link ends.
    if (static_cast<int>(rooms_.size()) >= caps_.matches) {
      session->Refuse("the server holds as many matches as it may");
      return;
    }
    auto room = std::make_shared<Room>();
    // Take also reserves the code until End releases it, so two held rooms can't share a key in
    // rooms_.
    room->code = codes_.Take();
    room->host = session;
    room->hostAddress = session->Address();
    rooms_[room->code] = room;
    session->TheRoom() = room;
    session->Send(net::Encode(net::Meet{room->code}));
    return;
  }
  // Asked before the code is looked up, so an address over its limit is refused even with a right
  // code and learns nothing about it.
  if (wrong_.Refused(session->Address(), now)) {
    session->Refuse("too many wrong codes from your address; try again later");
    return;
  }
  // A code that can't be read as one and a code no match has take the same way: both count as a
  // wrong try and get the same answer.
  const std::optional<std::string> written = net::CodeOf(code);
  const auto found = written ? rooms_.find(*written) : rooms_.end();
  if (found == rooms_.end() || found->second->ended) {
    wrong_.Wrong(session->Address(), now);
    session->Refuse("no match has that code");
    return;
  }
  if (role == Role::kGuest) {
    Join(session, *found->second);
  } else {
    Watch(session, *found->second);
  }
}

void Registry::Join(const std::shared_ptr<RelaySession>& session, Room& room) {
  const std::shared_ptr<RelaySession> host = Live(room.host);
  if (room.met || !host) {
    session->Refuse("that match has its guest already");
    return;
  }
  room.guest = session;
  room.guestAddress = session->Address();
  // The room came in as a plain reference; the lookup by its code gets the shared pointer that the
  // session has to hold.
  session->TheRoom() = rooms_[room.code];
  // Must be set before either side can be relayed: a session refuses messages while its room is
  // not met, and Sweep passes over such rooms.
  room.met = true;
  room.begun = Clock::now();
  room.number = ++matchesBegun_;
  host->HeardNow();
  session->HeardNow();
  const std::string met = net::Encode(net::Met{});
  host->Send(met);
  session->Send(met);
  std::cerr << "kelvane-server: match " << room.number << " begun (host " << room.hostAddress
            << ", guest " << room.guestAddress << "; " << Plural(rooms_.size(), "match", "matches")
            << " held)" << std::endl;
}

void Registry::Watch(const std::shared_ptr<RelaySession>& session, Room& room) {
  // Watchers whose sessions are gone are dropped first, so they take no place under the cap.
  std::erase_if(room.watchers, [](const std::weak_ptr<RelaySession>& w) { return w.expired(); });
  if (static_cast<int>(room.watchers.size()) >= caps_.watchers) {
    session->Refuse("that match has as many watchers as it may");
    return;
  }
  // Once the record has been dropped, a newcomer would have no beginning to start from.
  if (!room.keeping) {
    session->Refuse("that match has grown too long to watch from its start");
    return;
  }
  room.watchers.push_back(session);
  ++room.watched;
  session->TheRoom() = rooms_[room.code];
  session->Wake();
}

// Ends watching for this match while its two sides play on. The room's share leaves keptInAll_
// before the record is cleared, since afterwards its size would be 0. keeping does not come back
// on, so later watchers are refused too.
void Registry::StopKeeping(Room& room) {
  room.keeping = false;
  keptInAll_ -= room.kept.size();
  room.kept.clear();
  room.kept.shrink_to_fit();
  for (const auto& w : room.watchers) {
    if (auto watcher = Live(w)) watcher->Close(kGoingAway, "the match has grown too long to watch");
  }
  room.watchers.clear();
}

void Registry::Relay(RelaySession& session, std::string bytes) {
  const std::shared_ptr<Room> room = session.TheRoom();
  const bool fromHost = session.TheRole() == Role::kHost;
  ++room->relayed;
  if (room->keeping) {
    // Two bytes of size, then kind and seat, then the message. A 300-byte message makes a record
    // of 304.
    const std::size_t record = 2 + 2 + bytes.size();
    // Either bound ends the keeping, and it is this room's record that goes, even when the total
    // over all rooms is what ran out.
    if (room->kept.size() + record > caps_.keptPerMatch || keptInAll_ + record > caps_.keptInAll) {
      StopKeeping(*room);
    } else {
      // The size leaves out its own two bytes and goes low byte first: for 300 bytes it is 302,
      // written as 0x2E, 0x01. RelaySession::WriteNext reads this same layout, so the two must
      // change together.
      const std::size_t size = 2 + bytes.size();
      room->kept.push_back(static_cast<char>(size & 0xFF));
      room->kept.push_back(static_cast<char>(size >> 8));
      room->kept.push_back(static_cast<char>(net::Kind::kWatched));
      room->kept.push_back(static_cast<char>(fromHost ? net::Seat::kHost : net::Seat::kGuest));
      room->kept.append(bytes);
      keptInAll_ += record;
      // Woken after the whole record is in, so a watcher can't find half of one.
      for (const auto& w : room->watchers) {
        if (auto watcher = Live(w)) watcher->Wake();
      }
    }
  }
  // Last, because it moves the bytes away, after the record has taken its copy.
  if (auto other = Live(fromHost ? room->guest : room->host)) other->Send(std::move(bytes));
}

void Registry::End(Room& room, const std::string& why) {
  if (room.ended) return;
  room.ended = true;
  for (const auto& w : room.watchers) {
    if (auto watcher = Live(w)) watcher->Close(kGoingAway, "the match has ended");
  }
  room.watchers.clear();
  // After StopKeeping the record is empty and this takes off nothing, so its bytes are not
  // subtracted twice.
  keptInAll_ -= room.kept.size();
  room.kept.clear();
  room.kept.shrink_to_fit();
  codes_.Release(room.code);
  // The map may hold the last pointer to the room. This one keeps it, and the code passed to
  // erase, alive for the log below.
  const std::shared_ptr<Room> keep = rooms_[room.code];
  rooms_.erase(room.code);
  if (room.met) {
    const long seconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - room.begun).count());
    std::cerr << "kelvane-server: match " << room.number << " ended after " << seconds
              << " s: " << why << " (" << Plural(room.relayed, "message", "messages")
              << " relayed, "
              << Plural(static_cast<std::size_t>(room.watched), "watcher", "watchers") << ")"
              << std::endl;
  }
}

// May be called for a session without a room and for the second side of an ended match; both
// return at once. A watcher's leaving takes just its own entry out and the match goes on.
void Registry::Left(RelaySession& session) {
  const std::shared_ptr<Room> room = session.TheRoom();
  if (!room || room->ended) return;
  if (session.TheRole() == Role::kWatcher) {
    std::erase_if(room->watchers, [&](const std::weak_ptr<RelaySession>& w) {
      const auto live = w.lock();
      return !live || live.get() == &session;
    });
    return;
  }
  const bool host = session.TheRole() == Role::kHost;
  // The other side's own Left comes later, when its link has closed, and by then finds the room
  // ended.
  if (auto other = Live(host ? room->guest : room->host)) {
    other->Close(kGoingAway, "your friend's link was lost");
  }
  End(*room, std::string(host ? "the host's" : "the guest's") + " link ended");
}

void Registry::Sweep(Clock::time_point now) {
  const auto idle = std::chrono::duration<double>(caps_.idleSeconds);
  std::vector<std::shared_ptr<RelaySession>> silent;
  for (const auto& [code, room] : rooms_) {
    // A host still waiting for its guest has nothing to relay, so its silence is not counted.
    if (!room->met) continue;
    for (const auto* side : {&room->host, &room->guest}) {
      if (auto live = Live(*side); live && now - live->LastHeard() > idle) silent.push_back(live);
    }
  }
  // Refused after the walk over rooms_, with shared pointers that keep the sessions alive until
  // then.
  for (const auto& side : silent) {
    char text[64];
    std::snprintf(text, sizeof text, "silent for %g s", caps_.idleSeconds);
    side->Refuse(text);
  }
}

// Rooms are not ended here; that happens through Left as the links of their sides end.
void Registry::CloseAll(const std::string& reason) {
  std::vector<std::shared_ptr<RelaySession>> all;
  for (const auto& [code, room] : rooms_) {
    for (const auto* side : {&room->host, &room->guest}) {
      if (auto live = Live(*side)) all.push_back(live);
    }
    for (const auto& w : room->watchers) {
      if (auto live = Live(w)) all.push_back(live);
    }
  }
  for (const auto& session : all) session->Close(kGoingAway, reason);
}

}  // namespace kelvane::server
