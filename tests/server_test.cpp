// The server to race a friend at, on this machine's loopback: two native games meet through it
// by a code and sail the match they sail directly, a watcher who comes late gets the whole
// match from the hello on; what the server refuses (an unknown code, a third player, a page of
// another site, an oversize message, a flood, a silent connection, too many wrong codes) is
// refused while another match goes on; the page's files are served with their types, caching
// and gzip, and no path leads out of the page's folder; SIGTERM tells every side and ends well.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <variant>
#include <vector>

#include "net/link.h"
#include "net/match_code.h"
#include "net/messages.h"
#include "net/net_error.h"
#include "net/server_meeting.h"
#include "server/match_codes.h"
#include "tests/background_runs.h"
#include "tests/temp_folder.h"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Trailing newlines go first, so the line found is the last with text in it: "a\nb\n" gives "b".
// Text that is empty or holds nothing but newlines gives "".
std::string LastLine(const std::string& text) {
  std::string body = text;
  while (!body.empty() && body.back() == '\n') body.pop_back();
  // Where no newline is left, rfind gives npos, and npos + 1 wraps to 0: the whole body is the
  // line.
  return body.substr(body.rfind('\n') + 1);
}

// What a link ends with: its close code and reason, once it closes within `seconds`.
struct Closed {
  int code = -1;  // -1: still open
  std::string reason;
  std::vector<std::string> messages;  // what came before the close
};

// A close shows as the NetError that Receive throws, and only then are the code and reason asked
// for. A quiet link is no error: Receive gives nothing and the loop goes on. If the time runs out
// first, `code` stays -1, so a test that expects a close code fails on the comparison instead of
// hanging.
Closed UntilClosed(net::Link& link, double seconds = 10) {
  Closed closed;
  // A duration in fractional seconds does not turn into the clock's own by itself, so it is cast
  // before it is added.
  const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
  try {
    while (Clock::now() < until) {
      // Read in slices of 50 ms, so that the deadline is looked at often even when nothing comes;
      // the wait may run over `seconds` by about one slice.
      if (std::optional<std::string> bytes = link.Receive(0.05)) {
        closed.messages.push_back(std::move(*bytes));
      }
    }
  } catch (const net::NetError&) {
    closed.code = link.CloseCode();
    closed.reason = link.CloseReason();
  }
  return closed;
}

// One HTTP request to the server, as written (a browser's or a stranger's); the answer.
http::response<http::string_body> Ask(const net::Address& where, const std::string& request) {
  // Each request has a connection of its own, and the bytes go out as the caller wrote them: no
  // client library tidies the path or the headers first, which the tests of odd paths depend on.
  asio::io_context ioc;
  tcp::socket socket(ioc);
  socket.connect(tcp::endpoint(asio::ip::make_address(where.host), where.port));
  asio::write(socket, asio::buffer(request));
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(1 << 20);
  beast::error_code ec;
  // The error is kept in `ec` and not thrown. An answer to HEAD may announce a length and bring no
  // body, which the parser takes for a message cut short; its status has been parsed by then, and
  // that is what the caller looks at.
  http::read(socket, buffer, parser, ec);
  return parser.release();
}

// Each line in `headers` must end with its own "\r\n", since the blank line that ends the request
// is put straight after them. `target` goes in unescaped.
std::string Get(const std::string& target, const std::string& headers = "") {
  return "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + headers + "\r\n";
}

// A WebSocket opened with `headers` added to its request (a page's Origin, a proxy's
// X-Forwarded-For), and how it was closed.
Closed OpenedWith(const net::Address& where, const std::string& path,
                  const std::vector<std::pair<std::string, std::string>>& headers) {
  asio::io_context ioc;
  websocket::stream<tcp::socket> ws(ioc);
  ws.next_layer().connect(tcp::endpoint(asio::ip::make_address(where.host), where.port));
  // The decorator runs while the handshake's request is built, so it has to be set before the
  // handshake. It holds `headers` by reference, which is enough, as the handshake is over before
  // this function returns.
  ws.set_option(websocket::stream_base::decorator([&](websocket::request_type& request) {
    for (const auto& [name, value] : headers) request.set(name, value);
  }));
  // This throws if the server does not upgrade the connection. A refusal the tests can read
  // therefore comes afterwards, as a close with a code and a reason.
  ws.handshake(net::AddressText(where), path);
  beast::flat_buffer buffer;
  beast::error_code ec;
  // One read is enough for a link that is refused: it ends with the error `closed`, and the reason
  // is then filled in. If a message came first, or the link broke without a close, the code given
  // is -1.
  ws.read(buffer, ec);
  return Closed{ec == websocket::error::closed ? ws.reason().code : -1,
                std::string(ws.reason().reason.data(), ws.reason().reason.size()),
                {}};
}

// Each test gets a folder named for it and its own set of background runs. StartServer fills
// `where_`, so it has to come before Open, Meet or ServerText.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = testing::MakeTempFolder("kelvane_server_" + std::string(info->name()));
    runs_.emplace(dir_);
  }
  void TearDown() override {
    // The runs go before the folder does, since their output files are in it.
    runs_.reset();
    // After a failure the folder stays, with the logs, recordings and traces of the run to look
    // into.
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Starts the server with `args` on a free port of the loopback.
  void StartServer(const std::string& args = "") {
    // Port 0 lets the system choose a free port, so tests do not collide over a fixed one. The
    // port chosen is known only from what the server prints, which is read back below. An ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_TRUE(runs_->Start("server", KELVANE_SERVER_BINARY, "--listen 127.0.0.1:0 " + args));
    // Waiting for the text that follows the address, and not for the address itself, makes sure
    // the whole port number has been written before it is parsed.
    const std::string err = runs_->WaitFor("server.err", "/ (");
    std::smatch port;
    ASSERT_TRUE(std::regex_search(err, port, std::regex("at http://127\\.0\\.0\\.1:([0-9]+)/")))
        << err;
    where_ = net::Address{"127.0.0.1", static_cast<unsigned short>(std::stoi(port[1]))};
  }
  std::string ServerText() const { return "ws://" + net::AddressText(where_); }

  std::unique_ptr<net::Link> Open(const std::string& path) {
    return net::Link::Connect(where_, path);
  }
  // The next message of `link`, decoded, within 5 s.
  net::Message Next(net::Link& link) {
    // Silence becomes an exception, so a test that waits for a message that never comes fails
    // after 5 s, and callers can use the result without checking it.
    std::optional<std::string> bytes = link.Receive(5);
    if (!bytes) throw net::NetError("no message within 5 s");
    return net::Decode(*bytes);
  }

  // A host and a guest that have met at the server, on links of this test.
  struct Pair {
    // The pair owns both links, so they live as long as the test holds the pair. `code` is the one
    // the server gave the host, with which a watcher or a third player can be tried.
    std::unique_ptr<net::Link> host;
    std::unique_ptr<net::Link> guest;
    std::string code;
  };
  // (the host waiting `wait` seconds before its guest comes)
  Pair Meet(double wait = 0) {
    Pair pair;
    // The order is fixed: the host comes first and is told its code, and only with that code can
    // the guest join. If the first message is not a Meet, std::get throws and the test fails here.
    pair.host = Open("/kelvane/host");
    pair.code = std::get<net::Meet>(Next(*pair.host)).code;
    if (wait > 0) {
      // Nothing may come while the host waits alone. The wait is spent inside Receive, so the link
      // is being read all the while.
      EXPECT_EQ(pair.host->Receive(wait), std::nullopt);
    }
    pair.guest = Open("/kelvane/join/" + pair.code);
    // Both sides' Met messages are taken off the links here, so the next thing a test reads is
    // what the other side sent.
    EXPECT_TRUE(std::holds_alternative<net::Met>(Next(*pair.host)));
    EXPECT_TRUE(std::holds_alternative<net::Met>(Next(*pair.guest)));
    return pair;
  }

  // Runs the game in the foreground; its status.
  int Run(const std::string& args) {
    // The shell goes into the test's folder first, so bare names such as guest.rec mean files
    // there. Each call overwrites run.out and run.err, so they have to be read before the next
    // one.
    const std::string command =
        "cd '" + dir_.string() + "' && '" KELVANE_BINARY "' " + args + " >run.out 2>run.err";
    // std::system gives a wait status, not an exit code. A game killed by a signal gives -1 here,
    // which cannot be mistaken for the 0, 2 or 4 the tests expect.
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string Read(const std::string& file) { return runs_->Read(file); }
  // The code the native host at the server was given.
  std::string CodeOfHost() {
    // "to join: " stands after the code in the same message, so once it is there the code is
    // complete. Without a match the result is "", which the callers assert against, as an ASSERT
    // cannot be used in a function that returns a value.
    const std::string err = runs_->WaitFor("host.err", "to join: ");
    std::smatch code;
    if (!std::regex_search(err, code, std::regex("match code ([A-Z-]+);"))) return "";
    return code[1];
  }

  fs::path dir_;
  // Optional because it needs the folder's path, which is known only in SetUp, and so that
  // TearDown can end it before the folder is removed.
  std::optional<testing::BackgroundRuns> runs_;
  net::Address where_;
};

TEST_F(ServerTest, TwoGamesMeetByTheCodeAndSailTheMatchTheySailDirectly) {
  StartServer();
  // The seed and the typed keys are fixed, and the same strings serve the match through the server
  // and the direct one. That is why the two recordings can be compared byte for byte at the end.
  const std::string host =
      "--seed 7 --length 0 --difficulty 9 --no-instructions --type '{pass -14}M{pass -10}1{pass "
      "3}T{wait}xN'";
  const std::string guest = "--type '{pass -13}J{pass -10}5{pass 2}5'";
  // Slowed a little, so that a watcher comes in mid race.
  const std::string slow = "KELVANE_NET_TEST_PASS_PAUSE=0.04";
  ASSERT_TRUE(runs_->Start(
      "host", KELVANE_BINARY,
      "--headless --host " + ServerText() + " " + host + " --record host.rec --trace host.trace",
      slow));
  const std::string code = CodeOfHost();
  ASSERT_FALSE(code.empty()) << Read("host.err");
  EXPECT_NE(
      Read("host.err")
          .find("kelvane: match code " + code + "; to join: kelvane --join " + ServerText() + "/" +
                code + " (or open http://" + net::AddressText(where_) + "/#join=" + code + ")\n"),
      std::string::npos)
      << Read("host.err");
  // The code as a friend may type it: in small letters, without its dashes.
  std::string typed;
  // The code holds only capitals and dashes, as CodeOfHost matched it, so shifting by 'a' - 'A' is
  // enough: 'C' - 'A' + 'a' is 'c'.
  for (char c : code) {
    if (c != '-') typed.push_back(static_cast<char>(c - 'A' + 'a'));
  }
  ASSERT_TRUE(runs_->Start("guest", KELVANE_BINARY,
                           "--headless --join " + ServerText() + "/" + typed + " " + guest +
                               " --record guest.rec --trace guest.trace",
                           slow));
  // The watcher must come after the race has begun, or the test would not show that a late one
  // gets the earlier messages too. The guest's unfinished trace tells when a race clock has first
  // been written.
  ASSERT_FALSE(runs_->WaitFor("guest.trace.part", "\"raceClock\"").empty()) << Read("guest.err");
  std::unique_ptr<net::Link> watcher = Open("/kelvane/watch/" + code);
  // The watcher is read to its end before the games' statuses are asked for, so its messages are
  // taken as the match goes on. The limit is 30 s because a whole slowed match has to fit in it.
  const Closed watched = UntilClosed(*watcher, 30);
  ASSERT_EQ(runs_->StatusOf("guest"), 0) << Read("guest.err");
  ASSERT_EQ(runs_->StatusOf("host"), 0) << Read("host.err");
  const std::string recording = Read("host.rec");
  EXPECT_EQ(Read("guest.rec"), recording);
  EXPECT_EQ(Read("guest.trace"), Read("host.trace"));
  EXPECT_EQ(LastLine(recording), "{end answered-no 0 0}");
  // The recording made through the server is also good for a replay, which has to lead to the very
  // trace the host wrote.
  EXPECT_EQ(Run("--headless --replay guest.rec --trace replay.trace"), 0) << Read("run.err");
  EXPECT_EQ(Read("replay.trace"), Read("host.trace"));

  // The same match directly: the server changed nothing of it.
  ASSERT_TRUE(runs_->Start("direct", KELVANE_BINARY,
                           "--headless --host 127.0.0.1:0 " + host + " --record direct.rec"));
  const std::string err = runs_->WaitFor("direct.err", "--join ");
  // The address runs from just after "--join ", 7 characters long, to the first newline. With
  // "--join " at 20 and the newline at 41 it is substr(27, 14). This counts on the address ending
  // the first line printed.
  const std::string address =
      err.substr(err.find("--join ") + 7, err.find('\n') - err.find("--join ") - 7);
  EXPECT_EQ(Run("--headless --join " + address + " " + guest), 0) << Read("run.err");
  ASSERT_EQ(runs_->StatusOf("direct"), 0) << Read("direct.err");
  EXPECT_EQ(Read("direct.rec"), recording);

  // The watcher had it all from the hellos on, each side's messages as they went, and then the
  // match's end.
  EXPECT_EQ(watched.code, 1001);
  EXPECT_EQ(watched.reason, "the match has ended");
  // The server writes its count when the match ends, which may be a moment after the games have
  // exited, so it is waited for and not just read.
  const std::string ended = runs_->WaitFor("server.err", " ended after ");
  std::smatch relayed;
  ASSERT_TRUE(
      std::regex_search(ended, relayed, std::regex("\\(([0-9]+) messages relayed, 1 watcher\\)")))
      << ended;
  // The server's own count of messages relayed is the measure: a watcher who came in mid race and
  // still has that many missed none of the earlier ones.
  EXPECT_EQ(watched.messages.size(), std::stoul(relayed[1]));
  // Both arrays are indexed by the number of the seat a message came from; the two sides are 1 and
  // 2.
  std::optional<net::Kind> first[3];
  std::optional<std::int32_t> lastPass[3];
  for (const std::string& bytes : watched.messages) {
    // A watcher's message is an envelope: the side that sent it and that side's bytes untouched.
    // So it is decoded twice, once for the envelope and once for what is inside.
    const auto message = std::get<net::Watched>(net::Decode(bytes));
    const int side = static_cast<int>(message.side);
    const net::Message inner = net::Decode(message.bytes);
    // The first byte of an encoded message is its kind. It is noted once a side, so that what each
    // side said first can be checked below.
    if (!first[side]) first[side] = static_cast<net::Kind>(message.bytes[0]);
    if (const auto* keys = std::get_if<net::Keys>(&inner)) {
      if (lastPass[side]) {
        // The passes of one side have to follow each other without a gap or a repeat: after -3
        // only -2 will do. The first one seen has nothing before it to compare with.
        EXPECT_EQ(keys->pass, *lastPass[side] + 1);
      }
      lastPass[side] = keys->pass;
    }
  }
  EXPECT_EQ(first[1], net::Kind::kHello);
  EXPECT_EQ(first[2], net::Kind::kHello);
  // Without this, a watcher who got no keys at all would pass, since the check in the loop would
  // never have run.
  EXPECT_TRUE(lastPass[1] && lastPass[2]);
  // One line for the match begun and one for its end, naming no code and no key.
  const std::string log = Read("server.err");
  EXPECT_NE(log.find("kelvane-server: match 1 begun (host 127.0.0.1, guest 127.0.0.1"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find(code), std::string::npos) << log;
}

TEST_F(ServerTest, WhatTheServerRefusesIsRefusedWhileAnotherMatchGoesOn) {
  // The limits are set low so that each refusal comes within seconds. The five wrong tries are
  // counted out over the whole test: one goes to the unknown code in the table, four to the loop
  // near the end.
  StartServer("--rate 50 --idle 1.5 --handshake 1 --wrong-tries 5");
  // The other match: both sides ping each other all along, and count what comes.
  Pair other = Meet();
  // These are shared with the two threads below, hence atomic. Each thread adds only to its own
  // side's count.
  std::atomic<bool> stop = false;
  std::atomic<int> heard[2] = {0, 0};
  std::atomic<bool> broke = false;
  std::vector<std::thread> sides;
  // The other match's sides end with the test, however it ends.
  struct Joined {
    std::atomic<bool>& stop;
    std::vector<std::thread>& threads;
    // A std::thread destroyed while still joinable ends the whole program, so an early return or
    // an exception must join them too. `joined` is declared after the links, flags and threads it
    // needs, and so is destroyed before them. On the normal way out the threads have been joined
    // already, which joinable() tells.
    ~Joined() {
      stop = true;
      for (std::thread& thread : threads) {
        if (thread.joinable()) thread.join();
      }
    }
  } joined{stop, sides};
  for (int side = 0; side < 2; ++side) {
    // `side` is copied, as the loop changes it while the thread runs; everything else is shared by
    // reference. Each thread uses one link of its own.
    sides.emplace_back([&, side] {
      net::Link& link = side == 0 ? *other.host : *other.guest;
      try {
        // A ping each 100 ms, as a game's heartbeat, and everything the other side sends.
        for (std::uint32_t i = 1; !stop; ++i) {
          link.Send(net::Encode(net::Ping{i}));
          const Clock::time_point next = Clock::now() + std::chrono::milliseconds(100);
          // The time until the next ping is spent reading in slices of 20 ms, so a message is
          // counted soon after it comes and `stop` is seen within about 100 ms.
          while (Clock::now() < next) {
            if (link.Receive(0.02)) ++heard[side];
          }
        }
      } catch (const net::NetError&) {
        broke = true;
      }
    });
  }

  // Each case does what is to be refused and returns how the refused link closed. The lambdas use
  // `other` and this test by reference, and are run one after another below.
  const struct {
    const char* name;
    std::function<Closed()> act;
    int code;
    const char* reason;
  } cases[] = {
      {"an unknown code",
       [&] {
         auto link = Open("/kelvane/join/AAAA-AAAA-AAAA");
         return UntilClosed(*link);
       },
       1008, "no match has that code"},
      {"a third player, by the code in small letters",
       [&] {
         // tolower leaves the dashes as they are, so only the letters change.
         std::string lower;
         for (char c : other.code) lower.push_back(static_cast<char>(std::tolower(c)));
         auto link = Open("/kelvane/join/" + lower);
         return UntilClosed(*link);
       },
       1008, "that match has its guest already"},
      {"a page of another site",
       [&] {
         return OpenedWith(where_, "/kelvane/host", {{"Origin", "https://elsewhere.example"}});
       },
       1008, "a page of another site than this server's"},
      {"an oversize message",
       [&] {
         auto link = Open("/kelvane/host");
         // The message with the code is taken first, so the link is a host in waiting when the
         // long message goes out.
         Next(*link);
         // 600 bytes, over the limit of 512 that the reason names.
         link->Send(std::string(600, '\x06'));
         return UntilClosed(*link);
       },
       1008, "a message over 512 bytes"},
      {"a flood, whose friend is told",
       [&] {
         // The flood has a match of its own, so its end does not touch `other`, which has to go
         // on.
         Pair flood = Meet();
         try {
           // The server may close the link before all 2000 are sent, and Send then throws. That is
           // expected and dropped here; the code and reason are read from the link afterwards.
           for (std::uint32_t i = 0; i < 2000; ++i) flood.host->Send(net::Encode(net::Ping{i}));
         } catch (const net::NetError&) {
         }
         const Closed guest = UntilClosed(*flood.guest);
         EXPECT_EQ(guest.code, 1001);
         EXPECT_EQ(guest.reason, "your friend's link was lost");
         return UntilClosed(*flood.host);
       },
       1008, "too many messages"},
      {"a side that goes silent",
       [&] {
         Pair silent = Meet();
         // Taken once the two have met, so a little after the guest's silence may have begun to
         // count. The check below therefore asks for 1.4 s and not the full 1.5.
         const Clock::time_point began = Clock::now();
         // The host talks on, and hears how it ends; the guest reads, and says nothing.
         auto guest = std::async(std::launch::async, [&] { return UntilClosed(*silent.guest); });
         Closed host;
         try {
           // 30 rounds of up to 0.1 s make about 3 s, twice the silence allowed, so the guest
           // should be dropped well before the loop runs out. Receive sets the pace and throws
           // once the link is closed.
           for (std::uint32_t i = 0; i < 30; ++i) {
             silent.host->Send(net::Encode(net::Ping{i}));
             silent.host->Receive(0.1);
           }
         } catch (const net::NetError&) {
           host.code = silent.host->CloseCode();
           host.reason = silent.host->CloseReason();
         }
         EXPECT_EQ(host.code, 1001);
         EXPECT_EQ(host.reason, "your friend's link was lost");
         EXPECT_GE(std::chrono::duration<double>(Clock::now() - began).count(), 1.4);
         // This waits for the reading thread and gives the guest's close, which is the one the
         // table checks.
         return guest.get();
       },
       1008, "silent for 1.5 s"},
      {"a host that waited longer than a side may be silent, then goes silent itself",
       [&] {
         // The host waits 2.0 s, longer than the 1.5 s a side may be silent. If the wait counted
         // as silence, it would be dropped at the meeting or soon after.
         Pair waited = Meet(2.0);
         // Its silence counts from the met: a little under the limit after it, the two talk
         // for a second, and neither is dropped.
         // (each reading, as a game does, so that the WebSocket's pings are answered)
         for (int i = 0; i < 12; ++i) {
           EXPECT_EQ(waited.host->Receive(0.05), std::nullopt);
           EXPECT_EQ(waited.guest->Receive(0.05), std::nullopt);
         }
         // Another second with a ping each 0.1 s. That makes some 2.2 s since the meeting, over
         // the limit, so both are still there only if their own messages start the count afresh.
         for (std::uint32_t i = 0; i < 10; ++i) {
           waited.host->Send(net::Encode(net::Ping{i}));
           waited.guest->Send(net::Encode(net::Ping{i}));
           std::this_thread::sleep_for(std::chrono::milliseconds(100));
         }
         // The pings were not read while they were sent, so they have queued up; each has to come
         // in its order and unchanged.
         for (std::uint32_t i = 0; i < 10; ++i) {
           EXPECT_EQ(Next(*waited.guest), net::Message(net::Ping{i}));
           EXPECT_EQ(Next(*waited.host), net::Message(net::Ping{i}));
         }
         // Then the guest talks on, and the host says nothing.
         auto host = std::async(std::launch::async, [&] { return UntilClosed(*waited.host); });
         try {
           for (std::uint32_t i = 0; i < 30; ++i) {
             waited.guest->Send(net::Encode(net::Ping{i}));
             waited.guest->Receive(0.1);
           }
         } catch (const net::NetError&) {
           EXPECT_EQ(waited.guest->CloseCode(), 1001);
         }
         return host.get();
       },
       1008, "silent for 1.5 s"},
      {"a watcher that types",
       [&] {
         auto link = Open("/kelvane/watch/" + other.code);
         // These are pings a player could send; it is the watcher's seat that makes them refused.
         // Messages of the match relayed to it before the close are collected and not looked at.
         for (int i = 0; i < 10; ++i) link->Send(net::Encode(net::Ping{1}));
         return UntilClosed(*link);
       },
       1008, "a watcher's keys go nowhere"},
  };
  // The checks are EXPECTs, so one wrong refusal does not hide the others, and the trace names the
  // case that failed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Closed closed = c.act();
    EXPECT_EQ(closed.code, c.code);
    EXPECT_EQ(closed.reason, c.reason);
  }

  // A connection that never says what it wants is dropped within the handshake's time.
  {
    // A bare TCP connection that sends nothing. The read can only end when the server closes:
    // `eof` means it did so in an orderly way, and the 3 s leave room over the handshake's 1 s.
    asio::io_context ioc;
    tcp::socket socket(ioc);
    socket.connect(tcp::endpoint(asio::ip::make_address(where_.host), where_.port));
    const Clock::time_point began = Clock::now();
    char byte;
    beast::error_code ec;
    asio::read(socket, asio::buffer(&byte, 1), ec);
    EXPECT_EQ(ec, asio::error::eof);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - began).count(), 3.0);
  }

  // Wrong codes: after five, even the right code is refused from this address.
  for (int i = 0; i < 4; ++i) {
    // Four different codes, ending in A, C, D and E. With the unknown code of the table they are
    // the fifth wrong try at the last round, and that one is still answered in the usual way.
    auto link = Open("/kelvane/watch/CCCC-CCCC-CCC" + std::string(1, "ACDE"[i]));
    EXPECT_EQ(UntilClosed(*link).reason, "no match has that code");
  }
  {
    auto link = Open("/kelvane/watch/" + other.code);
    EXPECT_EQ(UntilClosed(*link).reason, "too many wrong codes from your address; try again later");
  }

  // And the other match went on all along.
  const int before[2] = {heard[0], heard[1]};
  // The counts are compared over a stretch after all the refusals; 300 ms is time for about three
  // pings from each side.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  stop = true;
  // Joined before `broke` and the counts are checked, so nothing changes them any more.
  for (std::thread& side : sides) side.join();
  EXPECT_FALSE(broke);
  EXPECT_GT(heard[0], before[0]);
  EXPECT_GT(heard[1], before[1]);
  // At ten pings a second, the two cases of silence alone take several seconds, so well over 20
  // have come if the match never paused.
  EXPECT_GT(heard[0], 20);
}

TEST_F(ServerTest, ItHoldsNoMoreMatchesWatchersAndConnectionsThanItMay) {
  StartServer("--max-matches 1 --max-watchers 1 --max-connections 4");
  Pair pair = Meet();
  auto host = Open("/kelvane/host");
  // The one match allowed is held by `pair`, which stays open to the end of the test.
  EXPECT_EQ(UntilClosed(*host).reason, "the server holds as many matches as it may");
  auto watcher = Open("/kelvane/watch/" + pair.code);
  auto second = Open("/kelvane/watch/" + pair.code);
  EXPECT_EQ(UntilClosed(*second).reason, "that match has as many watchers as it may");
  // Four connections held (the pair, the watcher, and one more, once the server has let the
  // refused ones go): the next is closed unanswered.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  asio::io_context ioc;
  tcp::socket extra(ioc);
  // This one says nothing; it is there to take the fourth place.
  extra.connect(tcp::endpoint(asio::ip::make_address(where_.host), where_.port));
  tcp::socket full(ioc);
  // Connecting succeeds even though the server is full, as the system completes it before the
  // server has a say. The refusal shows only when an answer is read.
  full.connect(tcp::endpoint(asio::ip::make_address(where_.host), where_.port));
  asio::write(full, asio::buffer(Get("/")));
  char byte;
  beast::error_code ec;
  asio::read(full, asio::buffer(&byte, 1), ec);
  // Which of the two it is depends on whether the request had been read when the server closed: a
  // connection closed with bytes still unread is reset.
  EXPECT_TRUE(ec == asio::error::eof || ec == asio::error::connection_reset) << ec.message();
  // The match goes on, and its watcher sees it.
  pair.host->Send(net::Encode(net::Ping{7}));
  EXPECT_EQ(Next(*pair.guest), net::Message(net::Ping{7}));
  // Nothing was sent in this match before, so the ping is the watcher's first message, wrapped
  // with the seat it came from.
  EXPECT_EQ(Next(*watcher),
            net::Message(net::Watched{net::Seat::kHost, net::Encode(net::Ping{7})}));
}

TEST_F(ServerTest, BehindAProxyWrongCodesAreCountedByTheAddressItForwards) {
  StartServer("--proxied --wrong-tries 2");
  Pair pair = Meet();
  // The header lists two addresses. The first is the same for each call, as a client could have
  // written it itself; the last is the one the proxy in front adds, and only it changes.
  const auto from = [&](const char* address, const std::string& code) {
    return OpenedWith(where_, "/kelvane/watch/" + code,
                      {{"X-Forwarded-For", std::string("192.0.2.9, ") + address}})
        .reason;
  };
  EXPECT_EQ(from("198.51.100.7", "AAAA-AAAA-AAAA"), "no match has that code");
  EXPECT_EQ(from("198.51.100.7", "AAAA-AAAA-AAAC"), "no match has that code");
  // The two wrong tries are used up, so even the right code is refused for this address. Were the
  // first entry counted, the next client would be refused as well.
  EXPECT_EQ(from("198.51.100.7", pair.code),
            "too many wrong codes from your address; try again later");
  // Another client behind the same proxy is not refused for it, and the proxy itself neither.
  EXPECT_EQ(from("198.51.100.8", "AAAA-AAAA-AAAD"), "no match has that code");
  // Without the header there is no forwarded address to count by, and the tries made under the
  // others are not held against this connection.
  EXPECT_EQ(OpenedWith(where_, "/kelvane/watch/AAAA-AAAA-AAAE", {}).reason,
            "no match has that code");
}

TEST_F(ServerTest, ANativeSideSaysTheServersRefusalAndItsFriendsLostLink) {
  StartServer();
  // Status 4 stands for a refusal by the server; the malformed addresses below give 2.
  EXPECT_EQ(Run("--headless --join " + ServerText() + "/AAAA-AAAA-AAAA"), 4);
  EXPECT_EQ(Read("run.err"), "kelvane: the server at " + net::AddressText(where_) +
                                 " refused: no match has that code\n");
  // A code too short, one with the letter B, which no code holds, and none at all.
  for (const char* wrong : {"/ABCD", "/ABCD-EFGH-JKLB", ""}) {
    EXPECT_EQ(Run("--headless --join " + ServerText() + wrong), 2) << wrong;
  }
  // A host is given its code by the server, so an address that already has one is not accepted.
  EXPECT_EQ(Run("--headless --host " + ServerText() + "/ABCD-EFGH-JKLM"), 2);

  const std::string slow = "KELVANE_NET_TEST_PASS_PAUSE=0.1";
  ASSERT_TRUE(runs_->Start("host", KELVANE_BINARY,
                           "--headless --host " + ServerText() +
                               " --seed 3 --length 9 --difficulty 0 --no-instructions --type "
                               "'{wait}xN' --record host.rec",
                           slow));
  const std::string code = CodeOfHost();
  ASSERT_FALSE(code.empty()) << Read("host.err");
  ASSERT_TRUE(runs_->Start(
      "guest", KELVANE_BINARY,
      "--headless --join " + ServerText() + "/" + code + " --trace guest.trace", slow));
  ASSERT_FALSE(runs_->WaitFor("guest.trace.part", "\"raceClock\"").empty()) << Read("guest.err");
  // SIGKILL cannot be caught, so the guest has no chance to say goodbye. The host can learn of it
  // only through the server, once the guest's connection is gone.
  ASSERT_EQ(kill(runs_->Pid("guest"), SIGKILL), 0);
  const Clock::time_point killed = Clock::now();
  EXPECT_EQ(runs_->StatusOf("host", 10), 4) << Read("host.err");
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - killed).count(), 6.0);
  EXPECT_NE(Read("host.err")
                .find("the guest's skipper left the match (the other side closed "
                      "the link: your friend's link was lost)"),
            std::string::npos)
      << Read("host.err");
  // The recording is still finished properly, with an end line that says why and carries the same
  // 4 as the exit status.
  EXPECT_NE(LastLine(Read("host.rec")).find("{end peer-left 4"), std::string::npos);
}

TEST_F(ServerTest, SigtermTellsEverySideAndEndsWell) {
  StartServer();
  // Two kinds of sides are there when the signal comes: a native host still waiting for a guest,
  // and a pair that has met. Having its code shows that the first is known to the server.
  ASSERT_TRUE(runs_->Start("host", KELVANE_BINARY, "--headless --host " + ServerText()));
  ASSERT_FALSE(CodeOfHost().empty()) << Read("host.err");
  Pair pair = Meet();
  ASSERT_EQ(kill(runs_->Pid("server"), SIGTERM), 0);
  for (net::Link* link : {pair.host.get(), pair.guest.get()}) {
    const Closed closed = UntilClosed(*link);
    EXPECT_EQ(closed.code, 1001);
    EXPECT_EQ(closed.reason, "the server is shutting down");
  }
  EXPECT_EQ(runs_->StatusOf("host", 10), 4);
  EXPECT_NE(Read("host.err").find("refused: the server is shutting down"), std::string::npos)
      << Read("host.err");
  // Status 0 shows that the server caught the signal and ended by itself.
  EXPECT_EQ(runs_->StatusOf("server", 10), 0) << Read("server.err");
}

TEST_F(ServerTest, ThePagesFilesAreServedAndNoPathLeadsOutOfItsFolder) {
  // The page's folder lies inside the test's folder, so the secret is just one step up from it.
  const fs::path root = dir_ / "page";
  fs::create_directories(root / "icons");
  const auto write = [](const fs::path& path, const std::string& text) {
    // The stream is a temporary, closed at the end of the statement, so each file is complete
    // before the server starts.
    std::ofstream(path, std::ios::binary) << text;
  };
  write(root / "index.html", "<!doctype html>page");
  write(root / "page.js", "console.log(1);");
  // Not real gzip: the text tells which of the two copies was sent.
  write(root / "page.js.gz", "GZIPPED");
  // The bytes begin with a zero, so the length has to be given; from the bare literal the string
  // would be empty.
  write(root / "kelvane.wasm", std::string("\0asm", 4));
  write(root / "service_worker.js", "sw");
  write(root / "manifest.json", "{}");
  write(root / "icons" / "kelvane-192.png", "PNG");
  write(root / ".hidden", "hidden");
  write(dir_ / "secret.txt", "SECRET");
  // A link inside the folder to a file outside it: its path has no dots to notice, so only where
  // it leads gives it away.
  fs::create_symlink(dir_ / "secret.txt", root / "escape.txt");
  StartServer("--root page");

  // The query and fragment are dropped before the file is looked up, and "%31%39" is "19", so that
  // path means kelvane-192.png. An empty `body` means the body is not compared.
  const struct {
    const char* target;
    const char* type;
    const char* caching;
    const char* body;
  } served[] = {
      {"/", "text/html; charset=utf-8", "no-cache", "<!doctype html>page"},
      {"/index.html?v=2#x", "text/html; charset=utf-8", "no-cache", "<!doctype html>page"},
      {"/page.js", "text/javascript; charset=utf-8", "public, max-age=0, must-revalidate",
       "console.log(1);"},
      {"/kelvane.wasm", "application/wasm", "public, max-age=0, must-revalidate", ""},
      {"/service_worker.js", "text/javascript; charset=utf-8", "no-cache", "sw"},
      {"/manifest.json", "application/manifest+json", "no-cache", "{}"},
      {"/icons/kelvane-%31%392.png", "image/png", "public, max-age=0, must-revalidate", "PNG"},
  };
  for (const auto& s : served) {
    SCOPED_TRACE(s.target);
    const auto answer = Ask(where_, Get(s.target));
    EXPECT_EQ(answer.result(), http::status::ok);
    EXPECT_EQ(answer[http::field::content_type], s.type);
    EXPECT_EQ(answer[http::field::cache_control], s.caching);
    if (*s.body) {
      EXPECT_EQ(answer.body(), s.body);
    }
    // These requests do not offer to take gzip, so even page.js, which has a compressed copy
    // beside it, has to come plain.
    EXPECT_EQ(answer[http::field::content_encoding], "");
  }
  // The precompressed copy where gzip is taken, and an answer of 304 for a copy kept.
  const auto gz = Ask(where_, Get("/page.js", "Accept-Encoding: br, gzip;q=0.8\r\n"));
  EXPECT_EQ(gz.body(), "GZIPPED");
  EXPECT_EQ(gz[http::field::content_encoding], "gzip");
  EXPECT_EQ(gz[http::field::content_type], "text/javascript; charset=utf-8");
  // A weight of q=0 means gzip is not wanted, though the word is in the header.
  EXPECT_EQ(Ask(where_, Get("/page.js", "Accept-Encoding: gzip;q=0\r\n")).body(),
            "console.log(1);");
  // The field is a view into an answer that is gone after this line, so it is copied into a
  // string.
  const std::string etag(Ask(where_, Get("/page.js"))[http::field::etag]);
  EXPECT_FALSE(etag.empty());
  EXPECT_EQ(Ask(where_, Get("/page.js", "If-None-Match: " + etag + "\r\n")).result(),
            http::status::not_modified);
  EXPECT_EQ(Ask(where_, "HEAD / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n").result(),
            http::status::ok);
  EXPECT_EQ(Ask(where_,
                "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: "
                "close\r\n\r\n")
                .result(),
            http::status::method_not_allowed);

  // Paths that lead out, or to what is not the page's: never the secret, never a 200.
  for (const char* target : {"/../secret.txt",
                             "/%2e%2e/secret.txt",
                             "/%2E%2E%2Fsecret.txt",
                             "/..%2fsecret.txt",
                             "/icons/../../secret.txt",
                             "/icons/%2e%2e/%2e%2e/secret.txt",
                             "//secret.txt",
                             "/%252e%252e/secret.txt",
                             "/.hidden",
                             "/%2ehidden",
                             "/index.html%00",
                             "/%00",
                             "/index.html%",
                             "/index.html%4",
                             "/index.html%zz",
                             "/icons\\..\\..\\secret.txt",
                             "/escape.txt",
                             "/nothing.js",
                             "*",
                             "http://x/../secret.txt",
                             "/icons/",
                             "/icons"}) {
    // Each target is sent exactly as listed. "%252e" decodes once to "%2e", so it would lead out
    // only if it were decoded twice.
    SCOPED_TRACE(target);
    const auto answer = Ask(where_, Get(target));
    // Either status will do: a malformed path may be refused as such or just not found.
    EXPECT_TRUE(answer.result() == http::status::bad_request ||
                answer.result() == http::status::not_found)
        << answer.result_int();
    EXPECT_EQ(answer.body().find("SECRET"), std::string::npos);
  }
  // A request for a WebSocket at a path that is none of the server's gets a plain 404, with no
  // upgrade.
  EXPECT_EQ(Ask(where_, Get("/kelvane/elsewhere",
                            "Upgrade: websocket\r\nConnection: "
                            "Upgrade\r\nSec-WebSocket-Version: "
                            "13\r\nSec-WebSocket-Key: "
                            "dGhlIHNhbXBsZSBub25jZQ==\r\n"))
                .result(),
            http::status::not_found);
}

TEST(MatchCodeTest, CodesAreReadInEitherCaseWithOrWithoutDashesAndDrawnFromTheAlphabet) {
  const struct {
    const char* typed;
    const char* code;  // "" for none
  } cases[] = {
      {"ACDE-FGHJ-KMNP", "ACDE-FGHJ-KMNP"},
      {"acde-fghj-kmnp", "ACDE-FGHJ-KMNP"},
      {"acdefghjkmnp", "ACDE-FGHJ-KMNP"},
      {"AcDeFgHjKmNp", "ACDE-FGHJ-KMNP"},
      {"ACDE-FGHJ-KMNB", ""},
      {"ACDEFGHJKMN", ""},
      {"ACDE-FGHJKMNP-", ""},
      {"ACD-EFGHJ-KMNP", ""},
      {"ACDE FGHJ KMNP", ""},
      {"ACDE-FGHJ-KMN0", ""},
      {"", ""},
      {"ACDE-FGHJ-KMNPQ", ""},
  };
  for (const auto& c : cases) {
    // No code and an empty string are made the same here, so the table can write "" for what is
    // not to be read.
    EXPECT_EQ(net::CodeOf(c.typed).value_or(""), c.code) << c.typed;
  }
  std::unordered_set<std::string> drawn;
  std::set<char> letters;
  for (int i = 0; i < 5000; ++i) {
    const std::string code = server::DrawCode();
    // A drawn code reads back as itself, so it is already in the one form codes are kept in:
    // capitals, with dashes after the fourth and eighth letters.
    ASSERT_EQ(net::CodeOf(code), code);
    drawn.insert(code);
    for (char c : code) letters.insert(c);
  }
  EXPECT_EQ(drawn.size(), 5000u);
  letters.erase('-');
  // 5000 codes of 12 letters are 60,000 draws, so a letter of the alphabet that never came up
  // would mean it cannot be drawn. The dash is taken out first, as it is no letter of the
  // alphabet.
  EXPECT_EQ(letters.size(), net::kCodeAlphabet.size());
  server::CodeBook book;
  // Take both draws a code and counts it as live until it is released, so two taken make 2 and one
  // given back leaves 1.
  const std::string a = book.Take();
  EXPECT_NE(book.Take(), a);
  EXPECT_EQ(book.Live(), 2u);
  book.Release(a);
  EXPECT_EQ(book.Live(), 1u);
}

}  // namespace
}  // namespace kelvane
