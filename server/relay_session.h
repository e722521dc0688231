// One WebSocket connection of a match at the server: a host, a guest or a watcher. It reads the
// connection's messages (binary, within the size cap and the rate) and hands them to the
// registry; it sends what the registry gives it, one write at a time, and a watcher's kept
// messages from its place in its match's record; it closes with a code and a reason, after what
// it still has to send where the close is not a refusal.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "server/caps.h"
#include "server/registry.h"
#include "server/server.h"

namespace kelvane::server {

class RelaySession : public std::enable_shared_from_this<RelaySession> {
 public:
  using Clock = std::chrono::steady_clock;
  using Request = boost::beast::http::request<boost::beast::http::empty_body>;

  // A connection whose request asked for `role` (and `code`); `refusal`, when not empty, is
  // said to it in a close as soon as it has shaken hands (a page of another site).
  RelaySession(Server& server, Server::Ticket ticket, boost::beast::tcp_stream stream, Role role,
               std::string code, std::string refusal, std::string address);
  ~RelaySession();

  // Shakes hands on the request read already, then goes to the registry.
  void Start(const Request& request);

  Role TheRole() const { return role_; }
  const std::string& Address() const { return address_; }
  std::shared_ptr<Room>& TheRoom() { return room_; }
  Clock::time_point LastHeard() const { return lastHeard_; }
  // The side's silence counts from now (the match has just met: a host may wait long).
  void HeardNow() { lastHeard_ = Clock::now(); }

  // Sends one message (queued behind the others).
  void Send(std::string bytes);
  // A watcher: sends what its match has kept beyond what it has sent.
  void Wake() { WriteNext(); }
  // Closes with 1008 and `reason`, dropping what was still to be sent.
  void Refuse(const std::string& reason);
  // Closes with `code` and `reason` once what is queued has been sent.
  void Close(std::uint16_t code, const std::string& reason);

 private:
  void Accepted(const boost::beast::error_code& ec);
  void ReadNext();
  void Read(const boost::beast::error_code& ec, std::size_t bytes);
  bool WithinRate(Clock::time_point now);
  void WriteNext();
  void Written(const boost::beast::error_code& ec);
  void Ended();

  Server& server_;
  Server::Ticket ticket_;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
  Role role_;
  std::string code_;
  std::string refusal_;
  std::string address_;
  std::shared_ptr<Room> room_;
  boost::beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
  std::size_t queued_ = 0;
  std::string writing_;     // the message being written
  bool busy_ = false;       // a write (or the close) under way
  std::size_t cursor_ = 0;  // a watcher's place in its match's record
  bool accepted_ = false;   // the handshake done
  bool closing_ = false;
  bool closeStarted_ = false;
  bool ended_ = false;
  std::uint16_t closeCode_ = 0;
  std::string closeReason_;
  Clock::time_point lastHeard_;
  double tokens_ = 0;
  Clock::time_point refilled_;
  int watcherMessages_ = 0;
};

}  // namespace kelvane::server
