/*
 * Runs one WebSocket from handshake to end. After Accepted a read is kept pending, and Read either
 * hands a message to the registry or refuses it. Everything outgoing passes through WriteNext,
 * which starts one operation at a time and is called again when a write is done. Close only marks
 * the session and lets WriteNext send the close when its turn comes. Once the handshake is done,
 * the end is noticed by the read failing, so other failures just close the socket and leave Ended
 * to that read.
 */
#include "server/relay_session.h"

#include <algorithm>
#include <utility>

#include "net/messages.h"
#include "server/server.h"

namespace kelvane::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

using Clock = std::chrono::steady_clock;

// Caps are given in fractions of a second; the cast brings them to the clock's own ticks.
Clock::duration Seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

// Messages a little over the cap are read whole, and refused with a reason; longer ones are cut
// off by the WebSocket itself (1009).
constexpr std::size_t kReadLimit = 1024;

}  // namespace

RelaySession::RelaySession(Server& server, Server::Ticket ticket, beast::tcp_stream stream,
                           Role role, std::string code, std::string refusal, std::string address)
    : server_(server),
      ticket_(std::move(ticket)),
      ws_(std::move(stream)),
      role_(role),
      code_(std::move(code)),
      refusal_(std::move(refusal)),
      address_(std::move(address)),
      lastHeard_(Clock::now()),
      refilled_(Clock::now()) {
  const Caps& caps = server_.TheCaps();
  // The bucket starts full, so a burst is allowed at once: with 10 messages a second and 2 seconds
  // of burst, that is 20 tokens.
  tokens_ = caps.messagesPerSecond * caps.burstSeconds;
  // The WebSocket keeps its own timeouts, set below; the stream's own timer, left running, would
  // cut off a healthy link.
  beast::get_lowest_layer(ws_).expires_never();
  beast::error_code ignored;
  // Small messages go out at once instead of being gathered. A failure here costs speed, not
  // correctness.
  beast::get_lowest_layer(ws_).socket().set_option(asio::ip::tcp::no_delay(true), ignored);
  websocket::stream_base::timeout timeouts{};
  timeouts.handshake_timeout = Seconds(caps.handshakeSeconds);
  timeouts.idle_timeout = Seconds(caps.idleSeconds);
  timeouts.keep_alive_pings = true;
  ws_.set_option(timeouts);
  ws_.read_message_max(kReadLimit);
  ws_.binary(true);
  ws_.auto_fragment(false);
  ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
    response.set(beast::http::field::server, "kelvane-server");
  }));
}

RelaySession::~RelaySession() = default;

// Needs a session already owned by a shared_ptr, so this can't be done in the constructor. The
// handlers' copies of that pointer keep it alive while an operation is pending.
void RelaySession::Start(const Request& request) {
  server_.SessionStarted(this);
  ws_.async_accept(
      request, [self = shared_from_this()](const beast::error_code& ec) { self->Accepted(ec); });
}

void RelaySession::Accepted(const beast::error_code& ec) {
  if (ec) {
    Ended();
    return;
  }
  accepted_ = true;
  // Reading starts before anything may be closed, since the read is what sees the peer's close and
  // brings on Ended.
  ReadNext();
  if (closing_) {
    // The server began to stop during the handshake.
    WriteNext();
  } else if (!refusal_.empty()) {
    // The refusal waits for the handshake so that its reason can travel in a close frame.
    Refuse(refusal_);
  } else if (server_.Stopping()) {
    Close(1001, "the server is shutting down");
  } else {
    server_.TheRegistry().Arrive(shared_from_this(), role_, code_);
  }
}

void RelaySession::ReadNext() {
  ws_.async_read(buffer_, [self = shared_from_this()](const beast::error_code& ec, std::size_t n) {
    self->Read(ec, n);
  });
}

// A token bucket: time refills it, up to the burst, and each message takes one token. At 10 a
// second, 3 tokens and half a second of quiet make 8, and the message leaves 7.
bool RelaySession::WithinRate(Clock::time_point now) {
  const Caps& caps = server_.TheCaps();
  const double elapsed = std::chrono::duration<double>(now - refilled_).count();
  refilled_ = now;
  tokens_ = std::min(caps.messagesPerSecond * caps.burstSeconds,
                     tokens_ + elapsed * caps.messagesPerSecond);
  if (tokens_ < 1) return false;
  tokens_ -= 1;
  return true;
}

void RelaySession::Read(const beast::error_code& ec, std::size_t) {
  if (ec) {
    Ended();
    return;
  }
  // While closing, messages are thrown away, but reading goes on so that the peer's close can
  // arrive.
  if (closing_) {
    buffer_.consume(buffer_.size());
    ReadNext();
    return;
  }
  const Caps& caps = server_.TheCaps();
  const Clock::time_point now = Clock::now();
  std::string bytes = beast::buffers_to_string(buffer_.data());
  buffer_.consume(buffer_.size());
  if (!ws_.got_binary()) {
    Refuse("a text message");
  } else if (bytes.size() > caps.messageBytes) {
    Refuse("a message over " + std::to_string(caps.messageBytes) + " bytes");
  } else if (!WithinRate(now)) {
    Refuse("too many messages");
  } else if (role_ == Role::kWatcher) {
    // A watcher's messages are dropped without an answer up to the cap; the next one ends its
    // link.
    if (++watcherMessages_ > caps.watcherMessages) Refuse("a watcher's keys go nowhere");
  } else if (!room_ || !room_->met) {
    Refuse("a message before the match was met");
  } else {
    // Moved on only for a message that is relayed, so pings alone don't keep a side from being
    // swept as silent.
    lastHeard_ = now;
    server_.TheRegistry().Relay(*this, std::move(bytes));
  }
  // Read on: a close is answered by the other side's close, which the read takes.
  ReadNext();
}

void RelaySession::Send(std::string bytes) {
  if (closing_ || ended_) return;
  // Counts what waits in queue_, not the message being written, which WriteNext has already taken
  // off.
  queued_ += bytes.size();
  queue_.push_back(std::move(bytes));
  if (queued_ > server_.TheCaps().queuedBytes) {
    Refuse("too slow to take the match's messages");
    return;
  }
  WriteNext();
}

// Drops what is still waiting, so the close follows right after a write in progress. Close alone
// leaves the queue, and those messages go out ahead of the close.
void RelaySession::Refuse(const std::string& reason) {
  if (closing_ || ended_) return;
  queue_.clear();
  queued_ = 0;
  Close(1008, reason);
}

void RelaySession::Close(std::uint16_t code, const std::string& reason) {
  // The first close wins; a later code or reason is ignored.
  if (closing_ || ended_) return;
  closing_ = true;
  closeCode_ = code;
  closeReason_ = reason;
  WriteNext();
}

void RelaySession::WriteNext() {
  // Nothing is written before the handshake is done, the close included.
  if (!accepted_ || busy_ || ended_ || closeStarted_) return;
  if (queue_.empty() && role_ == Role::kWatcher && room_ && !closing_) {
    // A watcher takes its match's record from where it is.
    const std::string& kept = room_->kept;
    // Relay adds whole records before waking, so if the two size bytes are there, the rest is too.
    if (cursor_ + 2 <= kept.size()) {
      // The casts keep a byte of 0x80 or more from turning negative. 0x2E, 0x01 gives 46 + 256 =
      // 302, and the cursor moves on by 304.
      const std::size_t size =
          static_cast<unsigned char>(kept[cursor_]) |
          static_cast<std::size_t>(static_cast<unsigned char>(kept[cursor_ + 1])) << 8;
      // Copied out, because the record may grow or be cleared while the write is under way.
      writing_.assign(kept, cursor_ + 2, size);
      cursor_ += 2 + size;
      busy_ = true;
    }
  }
  if (!busy_ && !queue_.empty()) {
    writing_ = std::move(queue_.front());
    queue_.pop_front();
    queued_ -= writing_.size();
    busy_ = true;
  }
  if (busy_) {
    // The buffer does not own its bytes: writing_ must stay untouched until Written.
    ws_.async_write(asio::buffer(writing_),
                    [self = shared_from_this()](const beast::error_code& ec, std::size_t) {
                      self->Written(ec);
                    });
    return;
  }
  // Reached when no message is left to send. A closing watcher skips the rest of the record and
  // comes here at once.
  if (closing_) {
    closeStarted_ = true;
    busy_ = true;
    ws_.async_close(
        websocket::close_reason(static_cast<websocket::close_code>(closeCode_), closeReason_),
        [self = shared_from_this()](const beast::error_code&) {
          self->busy_ = false;
          beast::error_code ignored;
          beast::get_lowest_layer(self->ws_).socket().close(ignored);
        });
  }
}

void RelaySession::Written(const beast::error_code& ec) {
  busy_ = false;
  if (ec) {
    beast::error_code ignored;
    // Ended is not called here: closing the socket makes the pending read fail, and that calls it.
    beast::get_lowest_layer(ws_).socket().close(ignored);
    return;
  }
  WriteNext();
}

// ended_ is set first, so anything that calls back into this session during the cleanup finds it
// over. A failed handshake comes here as well, with no room to leave.
void RelaySession::Ended() {
  if (ended_) return;
  ended_ = true;
  queue_.clear();
  server_.TheRegistry().Left(*this);
  server_.SessionEnded(this);
  beast::error_code ignored;
  beast::get_lowest_layer(ws_).socket().close(ignored);
}

}  // namespace kelvane::server
