#include "net/server_meeting.h"

#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "host/printable_text.h"
#include "net/match_code.h"
#include "net/message_reader.h"
#include "net/net_error.h"

namespace kelvane::net {

namespace {

constexpr std::string_view kScheme = "ws://";

// The server's close reason, or how the link broke, as the one line of a refusal says it.
std::string Refusal(const std::string& where, const Link& link, const NetError& error) {
  const std::string reason = link.CloseReason();
  return "the server at " + where +
         (reason.empty() ? ": " + std::string(error.what()) : " refused: " + reason);
}

}  // namespace

bool IsServerText(std::string_view text) {
  // substr stops at the end of a short text, so "ws:" merely compares unequal; capitals in the
  // scheme don't match.
  return text.substr(0, kScheme.size()) == kScheme;
}

ServerPlace ParseServerPlace(std::string_view text, bool host) {
  if (!IsServerText(text)) throw NetError("not ws://SERVER:PORT: \"" + std::string(text) + "\"");
  std::string_view rest = text.substr(kScheme.size());
  const std::size_t slash = rest.find('/');
  ServerPlace place;
  place.server = ParseAddress(rest.substr(0, slash), false);
  // A bare trailing slash gives an empty code, the same as no slash at all: a host may write it, a
  // guest is refused.
  const std::string_view code = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
  if (host) {
    if (!code.empty()) {
      throw NetError("a host asks the server for a new code: ws://SERVER:PORT, not \"" +
                     std::string(text) + "\"");
    }
    return place;
  }
  if (code.empty()) throw NetError("ws://SERVER:PORT/CODE names the match's code");
  const std::optional<std::string> written = CodeOf(code);
  if (!written) {
    throw NetError("not a match code: \"" + PrintableText(std::string(code)) +
                   "\" (12 letters, as ABCD-EFGH-JKLM)");
  }
  place.code = *written;
  return place;
}

std::unique_ptr<Link> MeetAtServer(
    const ServerPlace& place, Seat seat, const std::function<void()>& stillWaiting,
    const std::function<void(const std::string& code, const std::string& join)>& told) {
  const std::string where = AddressText(place.server);
  const std::string path = seat == Seat::kHost ? std::string(kServerHostPath)
                                               : std::string(kServerJoinPath) + place.code;
  std::unique_ptr<Link> link = Link::Connect(place.server, path);
  // The server's messages before the hello, checked as the match's are.
  Hello ours;
  ours.seat = seat;
  // The seat passed here is the other side's; our own goes in through the Hello.
  MessageReader reader(seat == Seat::kHost ? Seat::kGuest : Seat::kHost, ours, Via::kServer);
  try {
    while (!reader.HasMet()) {
      stillWaiting();
      // A wait of 0.1 s that brings no message goes round again, which is what keeps stillWaiting
      // being called.
      const std::optional<std::string> bytes = link->Receive(0.1);
      if (!bytes) continue;
      const Message message = reader.Read(*bytes);
      if (const auto* meet = std::get_if<Meet>(&message)) {
        const std::string join = "kelvane --join ws://" + where + "/" + meet->code;
        std::cerr << "kelvane: match code " << meet->code << "; to join: " << join
                  << " (or open http://" << where << "/#join=" << meet->code << ")" << std::endl;
        if (told) told(meet->code, join);
      }
    }
  } catch (const NetError& error) {
    // A NetError thrown by stillWaiting or told is reworded here too, while other exception types
    // pass through, as does a failure of Connect, which runs before the try. The close reason is
    // the server's own text, hence PrintableText.
    throw NetError(PrintableText(Refusal(where, *link, error)));
  }
  return link;
}

}  // namespace kelvane::net
