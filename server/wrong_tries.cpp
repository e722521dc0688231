/*
 * Keeps, for each address, the times of its recent wrong tries and the moment until which it is
 * refused. Wrong() records a try and may start a refusal, which Refused() only looks up, adding no
 * entry for an unknown address.
 */
#include "server/wrong_tries.h"

namespace kelvane::server {

namespace {

// No more addresses than this are remembered; the oldest tries are forgotten first.
constexpr std::size_t kMaxAddresses = 100000;

std::chrono::steady_clock::duration Seconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(s));
}

}  // namespace

void WrongTries::Forget(Tries& tries, Clock::time_point now) const {
  // Tries are appended as they happen, so the oldest is in front and the loop can stop at the
  // first one recent enough.
  while (!tries.wrong.empty() && now - tries.wrong.front() > Seconds(caps_.wrongWindowSeconds)) {
    tries.wrong.pop_front();
  }
}

bool WrongTries::Refused(const std::string& address, Clock::time_point now) {
  const auto found = byAddress_.find(address);
  return found != byAddress_.end() && now < found->second.refusedUntil;
}

void WrongTries::Prune(Clock::time_point now) {
  for (auto it = byAddress_.begin(); it != byAddress_.end();) {
    Forget(it->second, now);
    if (it->second.wrong.empty() && now >= it->second.refusedUntil) {
      it = byAddress_.erase(it);
    } else {
      ++it;
    }
  }
  // Still full of addresses under attack: the map never grows past its bound.
  if (byAddress_.size() >= kMaxAddresses) byAddress_.clear();
}

void WrongTries::Wrong(const std::string& address, Clock::time_point now) {
  // Only a new address can grow the map, so a known one skips the full walk.
  if (byAddress_.size() >= kMaxAddresses && !byAddress_.count(address)) Prune(now);
  Tries& tries = byAddress_[address];
  Forget(tries, now);
  tries.wrong.push_back(now);
  if (static_cast<int>(tries.wrong.size()) >= caps_.wrongTries) {
    tries.refusedUntil = now + Seconds(caps_.refusedSeconds);
    // Counting starts afresh: with wrongTries at 5, the fifth try starts a refusal and five more
    // are needed for another.
    tries.wrong.clear();
  }
}

}  // namespace kelvane::server
