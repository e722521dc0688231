// Meeting through a server (docs/netplay.md): a host asks the server at ws://SERVER:PORT for a
// new match and is given its code, a guest joins at ws://SERVER:PORT/CODE, and once the server
// says the two have met the match goes on as on a direct link, the server relaying every
// message unread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "net/address.h"
#include "net/link.h"
#include "net/seat_keys.h"

namespace kelvane::net {

// The WebSocket paths of a server: a host's, and a guest's and a watcher's before a code.
inline constexpr std::string_view kServerHostPath = "/kelvane/host";
inline constexpr std::string_view kServerJoinPath = "/kelvane/join/";
inline constexpr std::string_view kServerWatchPath = "/kelvane/watch/";

// A server to meet at, and for a guest the code of the match it joins.
struct ServerPlace {
  Address server;
  std::string code;  // "ABCD-EFGH-JKLM"; "" for a host
  bool operator==(const ServerPlace&) const = default;
};

// True for an address of a server ("ws://...") rather than of a host.
bool IsServerText(std::string_view text);

// "ws://SERVER:PORT" for a host, "ws://SERVER:PORT/CODE" for a guest (the code in either case,
// with or without its dashes). Refused with a NetError naming what was wrong.
ServerPlace ParseServerPlace(std::string_view text, bool host);

// Meets the other side at the server: connects as the host or the guest, and waits (as long as
// it takes: `stillWaiting` is called at least every 100 ms, and may throw to stop it) for the
// server's met; the host says first, on one line, the code and how to join. The link is then
// the match's, before the hellos. A refusal of the server is a NetError with its reason.
// `told` hears the host's code and the command that joins it, for a window to show.
std::unique_ptr<Link> MeetAtServer(
    const ServerPlace& place, Seat seat, const std::function<void()>& stillWaiting,
    const std::function<void(const std::string& code, const std::string& join)>& told = {});

}  // namespace kelvane::net
