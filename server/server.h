// The server: it listens, holds at most so many connections, hands each to its HTTP session
// (the page's files, or a WebSocket of a match), sweeps out silent sides each second, and on
// SIGTERM or SIGINT closes every connection with 1001 and stops.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>

#include "server/registry.h"
#include "server/server_options.h"

namespace kelvane::server {

class RelaySession;

class Server {
 public:
  // Listens as `options` say; a port that cannot be had is a std::runtime_error.
  Server(boost::asio::io_context& ioc, ServerOptions options);

  // The address it listens on (its port when any was asked for).
  boost::asio::ip::tcp::endpoint Where() const { return acceptor_.local_endpoint(); }

  const ServerOptions& Options() const { return options_; }
  const Caps& TheCaps() const { return options_.caps; }
  Registry& TheRegistry() { return registry_; }
  bool Stopping() const { return stopping_; }

  // Every connection holds one of these while it lives: the server counts them. (The count
  // outlives the server: the connections a stop left are let go after it.)
  class Ticket {
   public:
    explicit Ticket(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
    Ticket(Ticket&& other) noexcept = default;
    Ticket& operator=(Ticket&&) = delete;
    ~Ticket() {
      if (count_) --*count_;
    }

   private:
    std::shared_ptr<int> count_;
  };

  void SessionStarted(RelaySession* session) { sessions_.insert(session); }
  void SessionEnded(RelaySession* session);

 private:
  void AcceptNext();
  void SweepNext();
  void Stop();

  boost::asio::io_context& ioc_;
  ServerOptions options_;
  Registry registry_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::signal_set signals_;
  boost::asio::steady_timer sweep_;
  boost::asio::steady_timer last_;
  std::shared_ptr<int> connections_ = std::make_shared<int>(0);
  bool stopping_ = false;
  std::unordered_set<RelaySession*> sessions_;
};

}  // namespace kelvane::server
