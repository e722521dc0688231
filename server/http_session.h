// A connection as it comes: HTTP requests, each within its time, answered with the page's files
// (GET and HEAD only), until one asks for a WebSocket of a match (/kelvane/host,
// /kelvane/join/CODE, /kelvane/watch/CODE), which goes on as a relay session. A page's Origin
// must be the server's own Host; a native peer sends none.
#pragma once

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/server.h"

namespace kelvane::server {

// The refusal of a WebSocket request whose Origin (when it has one) is not of the server's own
// Host: "" when it may come in.
std::string OriginRefusal(std::string_view origin, std::string_view host);

// The client's address that a proxy put last in X-Forwarded-For, or "" when it is no address.
std::string ForwardedAddress(std::string_view forwardedFor);

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(Server& server, Server::Ticket ticket, boost::asio::ip::tcp::socket socket);
  void Start() { ReadNext(); }

 private:
  using Request = boost::beast::http::request<boost::beast::http::empty_body>;
  void ReadNext();
  void Read(const boost::beast::error_code& ec);
  void Upgrade(const Request& request);
  void Answer(const Request& request);
  template <typename Response>
  void Write(std::shared_ptr<Response> response);
  void Written(const boost::beast::error_code& ec, bool keepAlive);

  Server& server_;
  std::optional<Server::Ticket> ticket_;
  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> parser_;
  std::string address_;
  bool first_ = true;
};

}  // namespace kelvane::server
