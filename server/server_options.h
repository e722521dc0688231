// The server's command line: where it listens, the page's folder and its caps.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/address.h"
#include "server/caps.h"

namespace kelvane::server {

struct ServerOptions {
  net::Address listen{"127.0.0.1", 8080};
  std::optional<std::filesystem::path> root;  // none: no page, matches only
  // Behind a proxy: a connection's address is the last of its X-Forwarded-For, which the proxy
  // adds, rather than the proxy's own.
  bool proxied = false;
  Caps caps;
};

struct ServerCommandLine {
  ServerOptions options;
  bool help = false;
  bool version = false;
};

// A command line the server cannot take: its one line, and status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The options in `args` (without the program's name); the page's folder, when none is named,
// is `installedPage` where it exists.
ServerCommandLine ParseServerCommandLine(const std::vector<std::string>& args,
                                         const std::filesystem::path& installedPage);

// --help.
std::string ServerHelp();

}  // namespace kelvane::server
