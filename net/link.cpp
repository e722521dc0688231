/*
 * Carries a match's messages over one WebSocket, turning Boost.Asio's asynchronous operations into
 * calls that wait with a limit. Accept and Connect each build a Parts, bring its stream through
 * the handshake and hand it to a Link. An operation's handler sets a flag, and RunUntil turns the
 * io_context until that flag is set or time is up. Handlers therefore run on the caller's thread,
 * inside these calls, and need no locks. Send is the exception: it writes synchronously.
 */
#include "net/link.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <string>
#include <utility>

#include "net/messages.h"
#include "net/net_error.h"

namespace kelvane::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

std::chrono::steady_clock::duration Seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

// Runs `ioc` until `done` or `until`; true when done. What is ready already runs even when
// `until` has passed.
bool RunUntil(asio::io_context& ioc, const bool& done, Clock::time_point until) {
  while (!done) {
    // A context that has run out of work stays stopped, and would return at once without running
    // anything, until it is restarted.
    if (ioc.stopped()) ioc.restart();
    if (ioc.poll_one() > 0) continue;
    if (Clock::now() >= until) break;
    // The poll above stops the context again if it found no work left, so it needs a second look
    // before the blocking wait.
    if (ioc.stopped()) ioc.restart();
    ioc.run_one_until(until);
  }
  return done;
}

// Why a link ended; `reason` is what the other side's close said.
std::string Why(const beast::error_code& ec, std::string_view reason = {}) {
  // The other side's WebSocket close is the one ending that can carry a reason; a plain TCP end,
  // further down, gets the same words without one.
  if (ec == websocket::error::closed) {
    return reason.empty() ? "closed the link" : "closed the link: " + std::string(reason);
  }
  if (ec == websocket::error::message_too_big || ec == websocket::error::buffer_overflow) {
    return "sent a message over " + std::to_string(kMaxMessageSize) + " bytes";
  }
  if (ec == asio::error::eof || ec == asio::error::connection_reset ||
      ec == asio::error::broken_pipe) {
    return "closed the link";
  }
  return "broke the link (" + ec.message() + ")";
}

}  // namespace

// The io_context comes first so that it is destroyed last: the stream, acceptor and sockets below
// are bound to it and must go before it.
struct Link::Parts {
  asio::io_context ioc;
  std::optional<websocket::stream<beast::tcp_stream>> ws;
  std::optional<tcp::acceptor> acceptor;  // the host's, which turns everyone else away
  std::optional<tcp::socket> stranger;
  beast::flat_buffer buffer;
  // True from the start of a read until Receive has taken its outcome, which may be several calls
  // later.
  bool reading = false;
  bool readDone = false;
  beast::error_code readError;
  // What a handshake or a close left, kept here rather than in a caller's frame: a handler a
  // timeout left pending may still run later, while the link goes.
  bool shaken = false;
  beast::error_code handshakeError;
  bool closed = false;
  std::uint64_t sent = 0;
  std::uint64_t received = 0;

  // The WebSocket on a connected socket, before its handshake.
  void SetUp(tcp::socket socket) {
    ws.emplace(std::move(socket));
    beast::error_code ignored;
    beast::get_lowest_layer(*ws).socket().set_option(tcp::no_delay(true), ignored);
    // The TCP stream's own timer is switched off because the WebSocket's timeout option, set
    // below, takes over the handshake limit.
    beast::get_lowest_layer(*ws).expires_never();
    ws->read_message_max(kMaxMessageSize);
    ws->binary(true);
    ws->auto_fragment(false);
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = Seconds(kHandshakeSeconds);
    // Silence between messages does not end the link; how long to wait is for each caller of
    // Receive to say.
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    ws->set_option(timeouts);
  }

  // Anyone who connects once the match has its guest is closed at once.
  void TurnAway() {
    // Only a host has an acceptor, so this does nothing on the guest's side. Each accepted
    // stranger is closed and the next accept started, until an accept fails, as it does when the
    // destructor closes the acceptor.
    if (!acceptor) return;
    stranger.emplace(ioc);
    acceptor->async_accept(*stranger, [this](const beast::error_code& ec) {
      if (ec) return;
      beast::error_code ignored;
      stranger->close(ignored);
      TurnAway();
    });
  }
};

Link::Link(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Link::~Link() {
  beast::error_code ignored;
  // This drops the connection without a WebSocket goodbye; a caller that wants one calls Close
  // first.
  if (parts_->ws) beast::get_lowest_layer(*parts_->ws).socket().close(ignored);
  if (parts_->acceptor) parts_->acceptor->close(ignored);
  // Handlers still pending run once more with their operations aborted.
  parts_->ioc.restart();
  try {
    parts_->ioc.poll();
  } catch (...) {  // NOLINT(bugprone-empty-catch): a link being closed has no one left to tell
  }
}

std::unique_ptr<Link> Link::Accept(const Address& where,
                                   const std::function<void(const Address&)>& listening,
                                   const std::function<void()>& stillWaiting) {
  auto parts = std::make_unique<Parts>();
  beast::error_code ec;
  // Takes numeric addresses only: no name is looked up, so "localhost" is refused here.
  const asio::ip::address ip = asio::ip::make_address(where.host, ec);
  if (ec) throw NetError("cannot listen on " + where.host + ": not an IP address");
  tcp::acceptor& acceptor = parts->acceptor.emplace(parts->ioc);
  const tcp::endpoint endpoint(ip, where.port);
  acceptor.open(endpoint.protocol(), ec);
  // Each step runs only if the one before succeeded, so ec still holds the first failure when it
  // is reported.
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw NetError("cannot listen on " + AddressText(where) + ": " + ec.message());
  // The port is read back from the socket, since a request for port 0 learns its real number only
  // once bound.
  listening(Address{where.host, acceptor.local_endpoint().port()});

  for (;;) {
    bool accepted = false;
    beast::error_code acceptError;
    tcp::socket socket(parts->ioc);
    acceptor.async_accept(socket, [&](const beast::error_code& e) {
      acceptError = e;
      accepted = true;
    });
    while (!RunUntil(parts->ioc, accepted, Clock::now() + std::chrono::milliseconds(100))) {
      try {
        stillWaiting();
      } catch (...) {
        // The pending accept refers to this frame's socket and flags, so it is cancelled and its
        // handler run before the exception unwinds them.
        acceptor.cancel();
        parts->ioc.restart();
        parts->ioc.poll();
        throw;
      }
    }
    if (acceptError) continue;
    parts->SetUp(std::move(socket));
    Parts& p = *parts;
    p.shaken = false;
    p.handshakeError = {};
    p.ws->async_accept([&p](const beast::error_code& e) {
      p.handshakeError = e;
      p.shaken = true;
    });
    // Half a second beyond the stream's own handshake timeout, so that normally the stream reports
    // the failure itself. If it does not, closing the socket forces the handler to finish.
    if (!RunUntil(p.ioc, p.shaken, Clock::now() + Seconds(kHandshakeSeconds + 0.5))) {
      beast::get_lowest_layer(*p.ws).socket().close(ec);
      RunUntil(p.ioc, p.shaken, Clock::now() + std::chrono::seconds(1));
    }
    // Both are checked because a handshake that never finished leaves handshakeError clear.
    if (!p.handshakeError && p.shaken) break;
    // Not one of ours, or too slow: the next one.
    beast::get_lowest_layer(*parts->ws).socket().close(ec);
    parts->ws.reset();
  }
  parts->TurnAway();
  return std::unique_ptr<Link>(new Link(std::move(parts)));
}

std::unique_ptr<Link> Link::Connect(const Address& where, std::string_view path) {
  auto parts = std::make_unique<Parts>();
  // One deadline is shared by lookup, connection and handshake, the last two having a second's
  // grace: a lookup of 3 s leaves 3 s for both together.
  const Clock::time_point until = Clock::now() + Seconds(kHandshakeSeconds);
  tcp::resolver resolver(parts->ioc);
  bool done = false;
  beast::error_code error;
  tcp::resolver::results_type found;
  resolver.async_resolve(where.host, std::to_string(where.port),
                         [&](const beast::error_code& e, tcp::resolver::results_type r) {
                           error = e;
                           found = std::move(r);
                           done = true;
                         });
  if (!RunUntil(parts->ioc, done, until)) {
    throw NetError("cannot find " + where.host + " within 5 s");
  }
  if (error) throw NetError("cannot find " + where.host + ": " + error.message());
  done = false;
  tcp::socket socket(parts->ioc);
  // Tries the addresses found one after another until one connects.
  asio::async_connect(socket, found, [&](const beast::error_code& e, const tcp::endpoint&) {
    error = e;
    done = true;
  });
  RunUntil(parts->ioc, done, until + std::chrono::seconds(1));
  // Without an answer, error still holds the success of the step before, so done has to be tested
  // too.
  if (!done || error) {
    throw NetError("cannot reach a game at " + AddressText(where) + ": " +
                   (done ? error.message() : std::string("no answer within 5 s")));
  }
  parts->SetUp(std::move(socket));
  done = false;
  const std::string hostText = AddressText(where);
  const std::string target(path);
  parts->ws->async_handshake(hostText, target, [&](const beast::error_code& e) {
    error = e;
    done = true;
  });
  RunUntil(parts->ioc, done, until + std::chrono::seconds(1));
  if (!done || error) {
    throw NetError("no game at " + AddressText(where) + " shook hands: " +
                   (done ? error.message() : std::string("no answer within 5 s")));
  }
  return std::unique_ptr<Link>(new Link(std::move(parts)));
}

void Link::Send(std::string_view bytes) {
  beast::error_code ec;
  parts_->ws->write(asio::buffer(bytes.data(), bytes.size()), ec);
  if (ec) throw NetError("the other side " + Why(ec));
  parts_->sent += bytes.size();
}

std::optional<std::string> Link::Receive(double seconds) {
  Parts& p = *parts_;
  // A call that times out leaves its read running, and the next call waits on that same read.
  // Starting a second would break the stream's rule of one read at a time.
  if (!p.reading) {
    p.reading = true;
    p.readDone = false;
    p.ws->async_read(p.buffer, [&p](const beast::error_code& e, std::size_t) {
      p.readError = e;
      p.readDone = true;
    });
  }
  if (!RunUntil(p.ioc, p.readDone, Clock::now() + Seconds(seconds))) return std::nullopt;
  p.reading = false;
  if (p.readError) throw NetError("the other side " + Why(p.readError, CloseReason()));
  if (!p.ws->got_binary()) throw NetError("the other side sent a text message");
  std::string message = beast::buffers_to_string(p.buffer.data());
  // Reads append to the buffer, so it is emptied here or the next message would begin with this
  // one.
  p.buffer.consume(p.buffer.size());
  p.received += message.size();
  return message;
}

std::string Link::CloseReason() const {
  return std::string(parts_->ws->reason().reason.data(), parts_->ws->reason().reason.size());
}

int Link::CloseCode() const {
  return static_cast<int>(parts_->ws->reason().code);
}

void Link::Close(double seconds) {
  Parts& p = *parts_;
  p.closed = false;
  const auto wait = std::chrono::duration_cast<Clock::duration>(Seconds(seconds));
  beast::get_lowest_layer(*p.ws).expires_after(wait);
  p.ws->async_close(websocket::close_code::normal,
                    [&p](const beast::error_code&) { p.closed = true; });
  // The outcome is not examined: Close returns once the closing handshake ends or the wait is
  // over. A handler arriving later only sets a flag in Parts, which lives as long as the link.
  RunUntil(p.ioc, p.closed, Clock::now() + wait);
}

std::uint64_t Link::BytesSent() const {
  return parts_->sent;
}
std::uint64_t Link::BytesReceived() const {
  return parts_->received;
}

}  // namespace kelvane::net
