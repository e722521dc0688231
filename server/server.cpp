/*
 * Runs the listening socket, the one-second sweep and the shutdown as callbacks on one io_context,
 * so nothing is accepted until the caller runs it. The constructor binds, then starts two loops
 * that re-arm themselves, one accepting and one sweeping. Stop() ends both, asks for the closes,
 * and leaves it to the last SessionEnded() or to a timer to stop the io_context. The callbacks
 * hold a plain `this`, so the server must still exist whenever one runs.
 */
#include "server/server.h"

#include <csignal>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "server/http_session.h"
#include "server/relay_session.h"

namespace kelvane::server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// How long the connections have to take their closes when the server stops.
constexpr auto kClosingTime = std::chrono::seconds(2);

}  // namespace

Server::Server(asio::io_context& ioc, ServerOptions options)
    : ioc_(ioc),
      options_(std::move(options)),
      registry_(options_.caps),
      acceptor_(ioc),
      signals_(ioc, SIGTERM, SIGINT),
      sweep_(ioc),
      last_(ioc) {
  boost::system::error_code ec;
  const asio::ip::address ip = asio::ip::make_address(options_.listen.host, ec);
  if (ec)
    throw std::runtime_error("cannot listen on " + options_.listen.host + ": not an IP address");
  const tcp::endpoint endpoint(ip, options_.listen.port);
  acceptor_.open(endpoint.protocol(), ec);
  // Each step runs only if those before it succeeded, so `ec` still holds the first failure when
  // it is reported.
  if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    throw std::runtime_error("cannot listen on " + net::AddressText(options_.listen) + ": " +
                             ec.message());
  }
  signals_.async_wait([this](const boost::system::error_code& e, int) {
    if (!e) Stop();
  });
  AcceptNext();
  SweepNext();
}

void Server::AcceptNext() {
  acceptor_.async_accept([this](const boost::system::error_code& ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || stopping_) return;
    if (!ec) {
      if (*connections_ >= options_.caps.connections) {
        // Full: the connection is closed unanswered.
        boost::system::error_code ignored;
        socket.close(ignored);
      } else {
        std::make_shared<HttpSession>(*this, Ticket(connections_), std::move(socket))->Start();
      }
    }
    // Reached after a failed accept and a full server too: one bad connection must not end the
    // loop.
    AcceptNext();
  });
}

void Server::SweepNext() {
  sweep_.expires_after(std::chrono::seconds(1));
  sweep_.async_wait([this](const boost::system::error_code& ec) {
    if (ec || stopping_) return;
    registry_.Sweep(std::chrono::steady_clock::now());
    SweepNext();
  });
}

void Server::SessionEnded(RelaySession* session) {
  sessions_.erase(session);
  if (stopping_ && sessions_.empty()) ioc_.stop();
}

void Server::Stop() {
  if (stopping_) return;
  stopping_ = true;
  boost::system::error_code ignored;
  acceptor_.close(ignored);
  sweep_.cancel();
  std::cerr << "kelvane-server: shutting down (" << registry_.Matches() << " matches held)"
            << std::endl;
  registry_.CloseAll("the server is shutting down");
  // Connections not yet in a match go too.
  std::vector<RelaySession*> others(sessions_.begin(), sessions_.end());
  // Walks a copy, because SessionEnded() erases from sessions_ and would upset a loop over the set
  // itself.
  for (RelaySession* session : others) session->Close(1001, "the server is shutting down");
  // With no session left, no SessionEnded() would come to stop the io_context.
  if (sessions_.empty()) {
    ioc_.stop();
    return;
  }
  last_.expires_after(kClosingTime);
  last_.async_wait([this](const boost::system::error_code&) { ioc_.stop(); });
}

}  // namespace kelvane::server
