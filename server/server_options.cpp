/*
 * Turns the argument list into a ServerCommandLine in one pass, each option writing its field over
 * the default already there, so the last of a repeated option wins. Numbers go through NumberOf(),
 * which holds them to the option's range, and what cannot be taken leaves as a UsageError. The
 * page's folder is settled only after the loop, since it depends on --root and --no-page together
 * and on what is on the disk.
 */
#include "server/server_options.h"

#include <charconv>
#include <system_error>

#include "net/net_error.h"

namespace kelvane::server {

namespace fs = std::filesystem;

namespace {

// Reads `text` as a double and throws a UsageError naming the option and its range when it does
// not fit. The bounds themselves are allowed.
double NumberOf(const std::string& option, const std::string& text, double least, double most) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use and still reports success, so the end is
  // compared too: "15s" reads 15 but stops at the "s" and is refused. It takes no leading space or
  // plus sign either.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < least ||
      value > most) {
    char range[80];
    // %g shortens large bounds: --max-matches 0 is answered with "(1 to 1e+06)".
    std::snprintf(range, sizeof range, " (%g to %g)", least, most);
    throw UsageError(option + ": not a number: \"" + text + "\"" + range);
  }
  return value;
}

}  // namespace

ServerCommandLine ParseServerCommandLine(const std::vector<std::string>& args,
                                         const fs::path& installedPage) {
  ServerCommandLine cl;
  ServerOptions& o = cl.options;
  Caps& caps = o.caps;
  bool noPage = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Takes the next argument and moves `i` onto it, so the loop does not read it as an option. It
    // must be called just once for an option; `option` still refers to the name, as it was bound
    // before `i` moved. The next argument is taken whatever it looks like, even with a leading
    // dash.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(option + " needs a value");
      return args[++i];
    };
    // The range is checked before the cast, so the result fits an int; a fraction is then cut off,
    // 2.7 giving 2.
    const auto whole = [&](double least, double most) {
      return static_cast<int>(NumberOf(option, value(), least, most));
    };
    if (option == "--help" || option == "-h") {
      // Parsing goes on after --help and --version, so a bad option later in the line still
      // throws.
      cl.help = true;
    } else if (option == "--version") {
      cl.version = true;
    } else if (option == "--listen") {
      try {
        o.listen = net::ParseAddress(value(), true);
      } catch (const net::NetError& error) {
        // Rethrown as a UsageError, so that a bad address reaches the caller as the same type as
        // other bad options.
        throw UsageError("--listen: " + std::string(error.what()));
      }
    } else if (option == "--root") {
      o.root = fs::path(value());
    } else if (option == "--no-page") {
      noPage = true;
    } else if (option == "--proxied") {
      o.proxied = true;
    } else if (option == "--max-connections") {
      caps.connections = whole(1, 1000000);
    } else if (option == "--max-matches") {
      caps.matches = whole(1, 1000000);
    } else if (option == "--max-watchers") {
      caps.watchers = whole(0, 10000);
    } else if (option == "--rate") {
      caps.messagesPerSecond = NumberOf(option, value(), 1, 1000000);
    } else if (option == "--idle") {
      caps.idleSeconds = NumberOf(option, value(), 0.1, 86400);
    } else if (option == "--handshake") {
      caps.handshakeSeconds = NumberOf(option, value(), 0.1, 60);
    } else if (option == "--wrong-tries") {
      caps.wrongTries = whole(1, 1000);
    } else if (option == "--refuse-for") {
      caps.refusedSeconds = NumberOf(option, value(), 0, 86400);
    } else {
      throw UsageError("unknown option \"" + option + "\" (--help lists them)");
    }
  }
  // Checked after the loop, so the order of the two options does not matter.
  if (noPage && o.root) throw UsageError("--no-page and --root: one or the other");
  if (o.root) {
    std::error_code ec;
    // With `ec` passed, a missing or unreadable path gives false instead of a filesystem_error,
    // and so ends in the UsageError below.
    if (!fs::is_regular_file(*o.root / "index.html", ec)) {
      throw UsageError("--root " + o.root->string() +
                       ": no index.html there (scripts/web.sh "
                       "builds the page into build-web/)");
    }
  } else if (!noPage) {
    std::error_code ec;
    // Unlike a folder named with --root, an installed page that is not there is no error: `root`
    // stays empty.
    if (fs::is_regular_file(installedPage / "index.html", ec)) o.root = installedPage;
  }
  return cl;
}

std::string ServerHelp() {
  // The defaults in this text are written by hand, not taken from ServerOptions or Caps, so a
  // default changed there must be changed here as well.
  return R"(Usage: kelvane-server [OPTION]...
A server to race a friend at: it serves the game's page, and pairs a host and a guest by a
match code, relaying their messages unread; others may watch a match by its code.
A host: kelvane --host ws://SERVER:PORT (it is told the code); a guest: kelvane --join
ws://SERVER:PORT/CODE, or the page at http://SERVER:PORT/#join=CODE.

  --listen [ADDRESS:]PORT  where to listen (default 127.0.0.1:8080; a PORT alone listens
                           on 127.0.0.1 only; 0.0.0.0:PORT on every interface)
  --root DIR               serve the page's files from DIR (the folder scripts/web.sh
                           builds, build-web/); without it, the installed page where there
                           is one, or no page at all (matches only)
  --no-page                serve no page, even an installed one
  --proxied                behind a proxy (TLS): take each connection's address from
                           the last X-Forwarded-For the proxy adds, for the count of
                           wrong codes and the log (never without a proxy in front:
                           anyone could name any address)
  --max-connections N      connections at once (default 4096)
  --max-matches N          matches held at once (default 2000)
  --max-watchers N         watchers of one match (default 16)
  --rate N                 messages a second one connection may send, on average over
                           5 s (default 100)
  --idle SECONDS           a side of a match silent this long is dropped (default 15)
  --handshake SECONDS      time for a request and a WebSocket handshake (default 5)
  --wrong-tries N          wrong codes from one address within 10 minutes before its
                           joins are refused (default 5)
  --refuse-for SECONDS     how long they are refused (default 600)
  -h, --help               show this help and exit
      --version            show the version and exit

Paths: /kelvane/host (a host asks for a new match), /kelvane/join/CODE (a guest),
/kelvane/watch/CODE (a watcher); anything else is a file of the page. A page's Origin must
be of the server's own Host (behind a proxy, the proxy passes the Host on); a native game
sends none. Refusals are WebSocket closes with code 1008 and a reason; when one side's link
ends, the other's is closed with 1001. TLS is a proxy's in front (the README says how). The
server logs one line for each match begun and ended on standard error, never a key.

Exit status: 0 when stopped by SIGTERM or SIGINT (every connection is told, with 1001), 1
when it cannot listen, 2 for a command line it cannot take.
)";
}

}  // namespace kelvane::server
