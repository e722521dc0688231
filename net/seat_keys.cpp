/*
 * Translates keys by position: a key's index in a one-player map picks the character at that index
 * in the seat's two-player map, while IsSeatKey looks a key up in that seat's own maps.
 */
#include "net/seat_keys.h"

#include <string>

#include "platform/keyboard.h"
#include "screen/keyboard_commands.h"

namespace kelvane::net {

namespace {

const std::string& MapOf(Seat seat) {
  return seat == Seat::kHost ? kKeyMapLeft : kKeyMapRight;
}
const std::string& AltMapOf(Seat seat) {
  return seat == Seat::kHost ? kKeyMapLeftAlt : kKeyMapRightAlt;
}
// The key that empties the yacht's queues in a two-player game.
const std::string& ForgetKeyOf(Seat seat) {
  return seat == Seat::kHost ? keys::kEscape : keys::kBackspace;
}

}  // namespace

std::string_view SeatName(Seat seat) {
  return seat == Seat::kHost ? "the host" : "the guest";
}

bool IsSeatKey(Seat seat, std::string_view key) {
  if (key.size() != 1) return false;
  return key == ForgetKeyOf(seat) || MapOf(seat).find(key[0]) != std::string::npos ||
         AltMapOf(seat).find(key[0]) != std::string::npos;
}

std::optional<std::string> OwnYachtKey(Seat seat, std::string_view soloKey) {
  // Tested before the maps, so that the guest's Escape becomes Backspace.
  if (soloKey == keys::kEscape) return ForgetKeyOf(seat);
  if (soloKey.size() != 1) return std::nullopt;
  std::size_t at = kKeyMapSolo.find(soloKey[0]);
  if (at == std::string::npos) at = kKeyMapSoloAlt.find(soloKey[0]);
  if (at == std::string::npos) return std::nullopt;
  // Either one-player map leads to the seat's main map, which must be at least as long as both:
  // index 3 gives its fourth character.
  return std::string(1, MapOf(seat)[at]);
}

}  // namespace kelvane::net
