// Where a networked match meets: "ADDRESS:PORT", or for a host "PORT" alone, which listens on
// 127.0.0.1 only (a game open to other machines is the host's explicit choice of address).
#pragma once

#include <string>
#include <string_view>

namespace kelvane::net {

struct Address {
  std::string host;
  unsigned short port = 0;
  bool operator==(const Address&) const = default;
};

// Where a host listens when it names no address.
inline constexpr std::string_view kDefaultListenHost = "127.0.0.1";

// "[ADDRESS:]PORT" for a host (`portAlone`), "ADDRESS:PORT" for a guest; an IPv6 address is
// written in brackets ("[::1]:5000"). A port is 1..65535 (a host may ask for 0: any free one).
// Refused with a NetError naming what was wrong.
Address ParseAddress(std::string_view text, bool portAlone);

// "ADDRESS:PORT" again, with an IPv6 address in brackets.
std::string AddressText(const Address& address);

}  // namespace kelvane::net
