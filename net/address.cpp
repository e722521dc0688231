/*
 * Turns the text of a meeting place into an Address and back. ParseAddress splits at the last
 * colon, checks the host's characters and leaves the number to PortOf; each refusal is a NetError
 * quoting the text at fault.
 */
#include "net/address.h"

#include <charconv>
#include <string>

#include "net/net_error.h"

namespace kelvane::net {

namespace {

unsigned short PortOf(std::string_view text, bool anyAllowed) {
  unsigned int port = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The whole text must be digits: "80x" stops early and is refused, and 70000 parses but exceeds
  // 65535.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || port > 65535 ||
      (port == 0 && !anyAllowed)) {
    throw NetError("not a port: \"" + std::string(text) + "\" (1 to 65535)");
  }
  return static_cast<unsigned short>(port);
}

}  // namespace

Address ParseAddress(std::string_view text, bool portAlone) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    if (!portAlone) throw NetError("not ADDRESS:PORT: \"" + std::string(text) + "\"");
    return Address{std::string(kDefaultListenHost), PortOf(text, true)};
  }
  // "[::1]:5000" gives "[::1]", stripped to "::1"; without brackets "::1:5000" leaves a host with
  // colons, which is refused because its port would be ambiguous.
  std::string_view host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string_view::npos) {
    throw NetError("an IPv6 address goes in brackets: \"[" + std::string(host) + "]:PORT\"");
  }
  if (host.empty()) throw NetError("no address before the port in \"" + std::string(text) + "\"");
  for (char c : host) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    c == '.' || c == '-' || c == ':' || c == '_';
    if (!ok) throw NetError("not an address: \"" + std::string(host) + "\"");
  }
  return Address{std::string(host), PortOf(text.substr(colon + 1), portAlone)};
}

std::string AddressText(const Address& address) {
  // Only an IPv6 host holds a colon, so this restores the brackets ParseAddress took off.
  const bool v6 = address.host.find(':') != std::string::npos;
  return (v6 ? "[" + address.host + "]" : address.host) + ":" + std::to_string(address.port);
}

}  // namespace kelvane::net
