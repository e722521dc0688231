// Which yacht each side of a networked match sails, and its keys: the host sails boat 1 and
// the guest boat 2, each with the one-player keys, which its side turns into its own yacht's
// two-player keys before they are sent. A side may send only those keys (and its yacht's
// "forget what was typed ahead" key): never the other yacht's, never Ctrl+D.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvane::net {

enum class Seat : unsigned char {
  kHost = 1,   // boat 1, AUSTRALIA II
  kGuest = 2,  // boat 2, LIBERTY
};

// "the host" or "the guest".
std::string_view SeatName(Seat seat);

// True when `key` is one of the keys of `seat`'s yacht in a two-player game: its two key maps,
// and Escape (boat 1) or Backspace (boat 2), which empty its queues.
bool IsSeatKey(Seat seat, std::string_view key);

// The key a skipper's one-player key becomes for its own yacht, or nothing for a key that is
// neither sent nor typed (Ctrl+D, the other yacht's keys, anything else).
std::optional<std::string> OwnYachtKey(Seat seat, std::string_view soloKey);

}  // namespace kelvane::net
