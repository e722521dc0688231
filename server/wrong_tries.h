// Addresses that try codes no match has: after a few wrong tries within a while, an address's
// joins and watches are refused for a while, so that nobody finds a match by trying codes.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <unordered_map>

#include "server/caps.h"

namespace kelvane::server {

class WrongTries {
 public:
  using Clock = std::chrono::steady_clock;
  explicit WrongTries(const Caps& caps) : caps_(caps) {}

  // True while `address` may not try codes.
  bool Refused(const std::string& address, Clock::time_point now);
  // `address` tried a code no match has.
  void Wrong(const std::string& address, Clock::time_point now);

 private:
  struct Tries {
    std::deque<Clock::time_point> wrong;
    Clock::time_point refusedUntil{};
  };
  void Forget(Tries& tries, Clock::time_point now) const;
  void Prune(Clock::time_point now);

  const Caps& caps_;
  std::unordered_map<std::string, Tries> byAddress_;
};

}  // namespace kelvane::server
