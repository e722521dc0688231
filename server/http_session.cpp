/*
 * Serves one accepted connection: it answers page requests one after another, and turns a
 * WebSocket upgrade on a match path into a relay session that takes over the socket. ReadNext
 * starts a read, Read chooses between Upgrade and Answer, and answers go out through Write, whose
 * completion in Written starts the next read or closes the sending side. The completion handlers
 * hold a shared pointer to the session, which keeps it alive while an operation is pending, so it
 * must be owned by a shared pointer before ReadNext is called.
 */
#include "server/http_session.h"

#include <boost/beast/websocket.hpp>
#include <cctype>
#include <utility>

#include "net/server_meeting.h"
#include "server/page_files.h"
#include "server/relay_session.h"

namespace kelvane::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace fs = std::filesystem;

namespace {

// Bytes allowed for the request line and headers together; a longer head fails the read, which
// closes the connection.
constexpr std::size_t kHeaderLimit = 8 * 1024;

std::chrono::steady_clock::duration Seconds(double s) {
  // A count of seconds in floating point does not convert to the clock's whole ticks by itself;
  // the cast cuts off any fraction of a tick.
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(s));
}

// Compares without regard to case, as host names need. The casts matter because tolower is
// undefined for negative char values.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The rest of `text` after `start`. Empty means either no match or nothing following, so a join
// path without a code counts as no match in Upgrade.
std::string_view StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start ? text.substr(start.size()) : std::string_view();
}

}  // namespace

// Returns the reason to refuse, or an empty string to accept. A request without an Origin passes,
// since clients other than browsers need not send one. Otherwise the part after the scheme, port
// included, must equal the Host header; an origin of "null" has no scheme, leaves an empty site
// and is refused.
std::string OriginRefusal(std::string_view origin, std::string_view host) {
  if (origin.empty()) return "";
  const std::size_t scheme = origin.find("://");
  std::string_view site = scheme == std::string_view::npos ? "" : origin.substr(scheme + 3);
  site = site.substr(0, site.find('/'));
  if (site.empty() || host.empty() || !SameText(site, host)) {
    return "a page of another site than this server's";
  }
  return "";
}

std::string ForwardedAddress(std::string_view forwardedFor) {
  // The last entry is the one the nearest proxy appended: "a, b" gives "b". With no comma, rfind
  // returns npos, and adding 1 wraps to 0, so the whole text is taken.
  std::string_view last = forwardedFor.substr(forwardedFor.rfind(',') + 1);
  while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
  while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
  beast::error_code ec;
  const asio::ip::address address = asio::ip::make_address(std::string(last), ec);
  // Printing the parsed address gives one spelling for each address; text that is no address gives
  // "", and the caller keeps the socket's own.
  return ec ? "" : address.to_string();
}

HttpSession::HttpSession(Server& server, Server::Ticket ticket, asio::ip::tcp::socket socket)
    : server_(server), ticket_(std::move(ticket)), stream_(std::move(socket)) {
  beast::error_code ec;
  // The peer may already be gone, so the error is taken as a code and the address becomes
  // "unknown" instead of an exception.
  const auto remote = stream_.socket().remote_endpoint(ec);
  address_ = ec ? "unknown" : remote.address().to_string();
}

void HttpSession::ReadNext() {
  // A parser reads a single message, so each request gets a new one. The buffer stays, since it
  // may already hold the start of the next request.
  parser_.emplace();
  parser_->header_limit(kHeaderLimit);
  // Nothing here takes a body, so a request that brings one fails the read.
  parser_->body_limit(0);
  const Caps& caps = server_.TheCaps();
  // The first request has the handshake's time limit; later ones may wait as long as an idle
  // kept-open connection.
  stream_.expires_after(Seconds(first_ ? caps.handshakeSeconds : caps.httpIdleSeconds));
  http::async_read(
      stream_, buffer_, *parser_,
      [self = shared_from_this()](const beast::error_code& ec, std::size_t) { self->Read(ec); });
}

void HttpSession::Read(const beast::error_code& ec) {
  // Timeouts and a peer that closed arrive here as errors too. No new operation is started, so the
  // handler's hold on the session ends.
  if (ec || server_.Stopping()) {
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    return;
  }
  first_ = false;
  Request request = parser_->release();
  if (websocket::is_upgrade(request)) {
    Upgrade(request);
    return;
  }
  Answer(request);
}

// The path chooses the role and carries the code. A refused origin is not answered here: the
// reason travels to the relay session with everything else.
void HttpSession::Upgrade(const Request& request) {
  const std::string_view target(request.target().data(), request.target().size());
  Role role = Role::kHost;
  std::string code;
  if (target == net::kServerHostPath) {
    role = Role::kHost;
  } else if (const std::string_view c = StartsWith(target, net::kServerJoinPath); !c.empty()) {
    role = Role::kGuest;
    code = std::string(c);
  } else if (const std::string_view w = StartsWith(target, net::kServerWatchPath); !w.empty()) {
    role = Role::kWatcher;
    code = std::string(w);
  } else {
    auto response = std::make_shared<http::response<http::string_body>>(http::status::not_found,
                                                                        request.version());
    response->set(http::field::content_type, "text/plain; charset=utf-8");
    response->body() = "No such WebSocket here.\n";
    response->keep_alive(false);
    response->prepare_payload();
    Write(std::move(response));
    return;
  }
  const auto origin = request[http::field::origin];
  const auto host = request[http::field::host];
  std::string refusal = OriginRefusal(std::string_view(origin.data(), origin.size()),
                                      std::string_view(host.data(), host.size()));
  std::string address = address_;
  // Any client can write this header itself, so it counts only when the server is set up to run
  // behind a proxy.
  if (server_.Options().proxied) {
    const auto forwarded = request["X-Forwarded-For"];
    const std::string client =
        ForwardedAddress(std::string_view(forwarded.data(), forwarded.size()));
    if (!client.empty()) address = client;
  }
  // The deadline set for reading the request would otherwise stay on the stream and cut off the
  // relay session's work.
  stream_.expires_never();
  auto session =
      std::make_shared<RelaySession>(server_, std::move(*ticket_), std::move(stream_), role,
                                     std::move(code), std::move(refusal), std::move(address));
  // Moving out of the optional leaves it engaged with an emptied ticket, so it is cleared. The
  // stream has moved as well: this session must not read or write again.
  ticket_.reset();
  // The request is a local of Read and is gone once Read returns.
  session->Start(request);
}

void HttpSession::Answer(const Request& request) {
  const bool head = request.method() == http::verb::head;
  const auto plain = [&](http::status status, const char* text) {
    auto response = std::make_shared<http::response<http::string_body>>(status, request.version());
    response->set(http::field::content_type, "text/plain; charset=utf-8");
    response->set(http::field::server, "kelvane-server");
    if (status == http::status::method_not_allowed) response->set(http::field::allow, "GET, HEAD");
    response->body() = head ? "" : text;
    response->keep_alive(request.keep_alive());
    response->prepare_payload();
    Write(std::move(response));
  };
  if (request.method() != http::verb::get && !head) {
    plain(http::status::method_not_allowed, "Only GET and HEAD here.\n");
    return;
  }
  const std::optional<fs::path>& root = server_.Options().root;
  const std::string_view target(request.target().data(), request.target().size());
  const PageFile file = root ? FileOfTarget(*root, target) : PageFile{};
  if (file.found == Found::kBadPath) {
    plain(http::status::bad_request, "Not a path of the page.\n");
    return;
  }
  if (file.found != Found::kFile) {
    plain(http::status::not_found,
          root ? "No such file of the page.\n" : "This server holds matches only, no page.\n");
    return;
  }
  // The precompressed copy beside the file, where the browser takes gzip.
  fs::path path = file.path;
  bool gzipped = false;
  const auto accept = request[http::field::accept_encoding];
  if (AcceptsGzip(std::string_view(accept.data(), accept.size()))) {
    std::error_code ec;
    const fs::path gz = fs::path(path.string() + ".gz");
    if (fs::is_regular_file(gz, ec)) {
      // Only the path changes; file.name keeps the original name, so the content type is still
      // that of the unpacked file.
      path = gz;
      gzipped = true;
    }
  }
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  const fs::file_time_type changed = fs::last_write_time(path, ec);
  if (ec) {
    plain(http::status::not_found, "No such file of the page.\n");
    return;
  }
  // The gzipped flag goes into the tag along with size and time, as the two forms are different
  // bytes under one address.
  const std::string etag = EtagOf(size, changed, gzipped);
  const auto setHeaders = [&](auto& response) {
    response.set(http::field::server, "kelvane-server");
    const std::string_view type = ContentTypeOf(file.name);
    const std::string_view caching = CacheControlOf(file.name);
    response.set(http::field::content_type, beast::string_view(type.data(), type.size()));
    response.set(http::field::cache_control, beast::string_view(caching.data(), caching.size()));
    response.set(http::field::etag, etag);
    // Tells caches to keep the gzipped and plain forms apart.
    response.set(http::field::vary, "Accept-Encoding");
    response.set("X-Content-Type-Options", "nosniff");
    if (gzipped) response.set(http::field::content_encoding, "gzip");
    response.keep_alive(request.keep_alive());
  };
  const auto known = request[http::field::if_none_match];
  // Matches a header holding exactly this tag; a list of tags or a star goes on to the full
  // answer.
  if (std::string_view(known.data(), known.size()) == etag) {
    auto response = std::make_shared<http::response<http::empty_body>>(http::status::not_modified,
                                                                       request.version());
    setHeaders(*response);
    Write(std::move(response));
    return;
  }
  if (head) {
    auto response =
        std::make_shared<http::response<http::empty_body>>(http::status::ok, request.version());
    setHeaders(*response);
    // The empty body has no length of its own, so the file's size is set by hand, as a GET would
    // report it.
    response->content_length(size);
    Write(std::move(response));
    return;
  }
  http::file_body::value_type body;
  beast::error_code open;
  // Opened before the response is built, so that a failure can still be answered with a 404.
  body.open(path.c_str(), beast::file_mode::scan, open);
  if (open) {
    plain(http::status::not_found, "No such file of the page.\n");
    return;
  }
  // An open file body can be moved but not copied, hence the piecewise construction.
  auto response = std::make_shared<http::response<http::file_body>>(
      std::piecewise_construct, std::make_tuple(std::move(body)),
      std::make_tuple(http::status::ok, request.version()));
  setHeaders(*response);
  response->prepare_payload();
  Write(std::move(response));
}

template <typename Response>
void HttpSession::Write(std::shared_ptr<Response> response) {
  // async_write keeps only a reference to the response, so the handler holds the shared pointer
  // until the write is done. The deadline is set once for the whole write: with the default of 15
  // seconds, a client must take the complete file within that time.
  const bool keepAlive = response->keep_alive();
  stream_.expires_after(Seconds(server_.TheCaps().httpIdleSeconds));
  http::async_write(
      stream_, *response,
      [self = shared_from_this(), response, keepAlive](const beast::error_code& ec, std::size_t) {
        self->Written(ec, keepAlive);
      });
}

void HttpSession::Written(const beast::error_code& ec, bool keepAlive) {
  if (ec || !keepAlive) {
    beast::error_code ignored;
    // Closes the sending side only, which marks the end of the answer for the client.
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    return;
  }
  ReadNext();
}

}  // namespace kelvane::server
