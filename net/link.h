// The link between the two sides of a networked match: one WebSocket (RFC 6455) over TCP,
// binary messages of at most kMaxMessageSize bytes, TCP_NODELAY on, and a time limit on
// everything that waits for the other side. The WebSocket's framing, handshake and control
// frames are Boost.Beast's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/address.h"

namespace kelvane::net {

// How long the other side may take to connect, shake hands, or say its hello.
inline constexpr double kHandshakeSeconds = 5.0;
// The path of a host's WebSocket.
inline constexpr std::string_view kLinkPath = "/kelvane";

class Link {
 public:
  // Listens on `where` and waits for one guest to connect and shake hands; `listening` is told
  // the address it listens on (its port when `where` asked for any), and `stillWaiting` is
  // called at least every 100 ms while no guest has come (it may throw, to stop waiting). A
  // guest that does not finish its handshake within kHandshakeSeconds is dropped, and the host
  // waits on. Once a guest is in, anyone else who connects is closed at once.
  static std::unique_ptr<Link> Accept(const Address& where,
                                      const std::function<void(const Address&)>& listening,
                                      const std::function<void()>& stillWaiting);
  // Connects to the host at `where` and shakes hands, within kHandshakeSeconds, asking for the
  // WebSocket at `path` (a server's paths are other than a host's, kLinkPath).
  static std::unique_ptr<Link> Connect(const Address& where, std::string_view path = kLinkPath);

  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Sends one message.
  void Send(std::string_view bytes);
  // The next message, if one comes within `seconds` (0: only one already here). A closed link,
  // a message over the size cap or a text message is a NetError.
  std::optional<std::string> Receive(double seconds);
  // The reason the other side gave with its WebSocket close, once the link is closed ("" for
  // none).
  std::string CloseReason() const;
  // The code of that close (1000 normal, 1001 going away, 1008 refused...; 0 for none).
  int CloseCode() const;
  // Says goodbye with a WebSocket close, waiting at most `seconds` for the other side's, and
  // closes.
  void Close(double seconds = 1.0);

  // The bytes of the messages sent and received so far (without the WebSocket's frames and
  // TCP/IP's headers).
  std::uint64_t BytesSent() const;
  std::uint64_t BytesReceived() const;

 private:
  struct Parts;
  explicit Link(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace kelvane::net
