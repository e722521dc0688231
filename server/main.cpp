// kelvane-server: the page's files and a place to meet for a networked match.
#include <sys/resource.h>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "server/server.h"
#include "server/server_options.h"

namespace {

// Every connection is a file: the soft limit goes up to what the caps need, where the hard
// limit allows.
void RaiseFileLimit(int connections) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t wanted = static_cast<rlim_t>(connections) + 64;
  if (limit.rlim_cur >= wanted) return;
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelvane::server;
  ServerCommandLine cl;
  try {
    cl = ParseServerCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                KELVANE_SERVER_PAGE_DIR);
  } catch (const UsageError& error) {
    std::cerr << "kelvane-server: " << error.what() << std::endl;
    return 2;
  }
  if (cl.help) {
    std::cout << ServerHelp();
    return 0;
  }
  if (cl.version) {
    std::cout << "kelvane-server " KELVANE_VERSION "\n";
    return 0;
  }
  RaiseFileLimit(cl.options.caps.connections);
  // Written to a peer that has gone, a write fails with an error, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    boost::asio::io_context ioc(1);
    Server server(ioc, cl.options);
    const auto where = server.Where();
    std::string host = where.address().to_string();
    if (where.address().is_v6()) host = "[" + host + "]";
    std::cerr << "kelvane-server: at http://" << host << ":" << where.port() << "/ ("
              << (cl.options.root ? "the page from " + cl.options.root->string()
                                  : std::string("no page: matches only"))
              << "; Ctrl+C or SIGTERM stops it)" << std::endl;
    ioc.run();
  } catch (const std::exception& error) {
    std::cerr << "kelvane-server: " << error.what() << std::endl;
    return 1;
  }
  std::cerr << "kelvane-server: stopped" << std::endl;
  return 0;
}
