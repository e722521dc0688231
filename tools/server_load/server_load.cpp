// The server under load, on this machine's loopback only: it starts kelvane-server, meets N
// matches at once through it, and has each side send what a game sends while racing at the
// window's pace (its hello, one batch of keys each race pass, a ping each second), for a
// bounded time. It says how many messages were lost, how long a message took from one side
// through the server to the other (percentiles: an upper bound of what the server adds, since
// it holds two loopback hops and this tool's own turns), and the server's resident memory.
//
// Usage: server_load --server PATH [--matches N] [--seconds S] [--pass-ms MS] [--threads T]
// Exit status: 0 when every message came, 1 when one was lost or a match could not be met,
// 2 for a command line it cannot take.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "net/messages.h"
#include "net/server_meeting.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace kelvane;

constexpr int kMaxMatches = 2000;
constexpr int kMaxSeconds = 120;

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

struct Options {
  std::string server;
  int matches = 100;
  int seconds = 10;
  int passMs = 100;
  int threads = 4;
};

// What all the sides of one thread saw.
struct Tally {
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
  std::uint64_t keysSent = 0;
  std::uint64_t keysReceived = 0;
  std::uint64_t gaps = 0;  // batches of keys that did not follow the one before
  std::uint64_t failures = 0;
  std::vector<double> latencies;  // milliseconds
};

// One side of one match: a WebSocket to the server, its hello, then a batch of keys each pass
// and a ping each second; what it reads is counted, and the keys' stamps give their latency.
class Side : public std::enable_shared_from_this<Side> {
 public:
  Side(asio::io_context& ioc, Tally& tally, net::Seat seat, const Options& options)
      : ws_(ioc), timer_(ioc), tally_(tally), seat_(seat), options_(options) {}

  websocket::stream<beast::tcp_stream>& Ws() { return ws_; }
  // Connects and shakes hands at `path`, synchronously (the matches are met one after another).
  void Open(const tcp::endpoint& server, const std::string& path) {
    beast::get_lowest_layer(ws_).connect(server);
    beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true));
    ws_.binary(true);
    ws_.read_message_max(1024);
    ws_.handshake("127.0.0.1:" + std::to_string(server.port()), path);
  }
  net::Message ReadOne() {
    beast::flat_buffer buffer;
    ws_.read(buffer);
    return net::Decode(beast::buffers_to_string(buffer.data()));
  }
  // Begins the match, its first pass `offset` into the pace.
  void Race(Clock::duration offset, Clock::time_point until) {
    until_ = until;
    net::Hello hello;
    hello.seat = seat_;
    hello.gameVersion = "0.1.0";
    hello.recordingFormat = 1;
    hello.secondsOfDay = seat_ == net::Seat::kHost ? 3600 : 0;
    hello.delay = seat_ == net::Seat::kHost ? 1 : 0;
    hello_ = net::Encode(hello);
    next_ = Clock::now() + offset;
    lastPing_ = next_;
    // It reads from now on (its thread runs once every side is set), and sends its hello and
    // its first pass at its own place in the pace.
    ReadNext();
    timer_.expires_at(next_);
    timer_.async_wait([self = shared_from_this()](const beast::error_code& ec) {
      if (ec) return;
      self->Send(std::move(self->hello_));
      self->Tick();
    });
  }
  void Stop() {
    stopped_ = true;
    timer_.cancel();
    ws_.async_close(websocket::close_code::normal,
                    [self = shared_from_this()](const beast::error_code&) {});
  }

 private:
  void Send(std::string bytes) {
    ++tally_.sent;
    queue_.push_back(std::move(bytes));
    WriteNext();
  }
  void WriteNext() {
    if (writing_ || queue_.empty() || stopped_) return;
    writing_ = true;
    current_ = std::move(queue_.front());
    queue_.erase(queue_.begin());
    ws_.async_write(asio::buffer(current_),
                    [self = shared_from_this()](const beast::error_code& ec, std::size_t) {
                      self->writing_ = false;
                      if (ec) {
                        if (!self->stopped_) ++self->tally_.failures;
                        return;
                      }
                      self->WriteNext();
                    });
  }
  void Tick() {
    if (stopped_) return;
    if (Clock::now() >= until_) return;
    // A batch of 0 to 6 keys (14 to 20 bytes), stamped with when it left in its hash's place.
    static const char* kKeys[] = {"ADG1Y2", "K;`7]8"};
    const std::string keys(kKeys[seat_ == net::Seat::kHost ? 0 : 1], pass_ % 7);
    Send(net::Encode(net::Keys{pass_++, static_cast<std::uint64_t>(Now()), keys}));
    ++tally_.keysSent;
    if (Clock::now() - lastPing_ >= std::chrono::seconds(1)) {
      Send(net::Encode(net::Ping{++pings_}));
      lastPing_ = Clock::now();
    }
    next_ += std::chrono::milliseconds(options_.passMs);
    timer_.expires_at(next_);
    timer_.async_wait([self = shared_from_this()](const beast::error_code& ec) {
      if (!ec) self->Tick();
    });
  }
  void ReadNext() {
    ws_.async_read(buffer_, [self = shared_from_this()](const beast::error_code& ec, std::size_t) {
      self->Read(ec);
    });
  }
  void Read(const beast::error_code& ec) {
    if (ec) {
      if (!stopped_) ++tally_.failures;
      return;
    }
    const std::int64_t now = Now();
    const std::string bytes = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    ++tally_.received;
    if (!bytes.empty() && bytes[0] == static_cast<char>(net::Kind::kKeys)) {
      const auto keys = std::get<net::Keys>(net::Decode(bytes));
      ++tally_.keysReceived;
      if (lastPass_ >= 0 && keys.pass != lastPass_ + 1) ++tally_.gaps;
      lastPass_ = keys.pass;
      tally_.latencies.push_back(
          static_cast<double>(now - static_cast<std::int64_t>(keys.stateHash)) / 1e6);
    }
    ReadNext();
  }

  websocket::stream<beast::tcp_stream> ws_;
  asio::steady_timer timer_;
  Tally& tally_;
  net::Seat seat_;
  const Options& options_;
  beast::flat_buffer buffer_;
  std::vector<std::string> queue_;
  std::string current_;
  std::string hello_;
  bool writing_ = false;
  bool stopped_ = false;
  std::int32_t pass_ = 0;
  std::int32_t lastPass_ = -1;
  std::uint32_t pings_ = 0;
  Clock::time_point next_;
  Clock::time_point lastPing_;
  Clock::time_point until_;
};

// The server, started with its standard error on a pipe: its process and its port.
struct Started {
  pid_t pid = -1;
  unsigned short port = 0;
  FILE* err = nullptr;
};

Started StartServer(const Options& options) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("no fork");
  if (pid == 0) {
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    const std::string matches = std::to_string(options.matches + 10);
    const std::string connections = std::to_string(2 * options.matches + 100);
    execl(options.server.c_str(), options.server.c_str(), "--listen", "127.0.0.1:0", "--no-page",
          "--max-matches", matches.c_str(), "--max-connections", connections.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  Started started;
  started.pid = pid;
  started.err = fdopen(pipeEnds[0], "r");
  char line[512];
  while (std::fgets(line, sizeof line, started.err) != nullptr) {
    const char* at = std::strstr(line, "at http://127.0.0.1:");
    if (at != nullptr) {
      started.port =
          static_cast<unsigned short>(std::atoi(at + std::strlen("at http://127.0.0.1:")));
      break;
    }
  }
  if (started.port == 0) throw std::runtime_error("the server did not say where it listens");
  // The server's log of matches is read on, so that it never waits on a full pipe.
  std::thread([err = started.err] {
    char rest[512];
    while (std::fgets(rest, sizeof rest, err) != nullptr) {
    }
  }).detach();
  return started;
}

// "VmRSS" or "VmHWM" of a process, in kB.
long MemoryOf(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
  }
  return -1;
}

// The CPU time a process has taken so far (user and system), in seconds.
double CpuOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The fields after the command's name, which is in parentheses and may hold spaces.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0;
  unsigned long long system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Percentile(std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const std::size_t at = std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()));
  return sorted[at];
}

int Usage(const std::string& why) {
  std::cerr << "server_load: " << why << "\nUsage: server_load --server PATH [--matches N (1.."
            << kMaxMatches << ")] [--seconds S (1.." << kMaxSeconds
            << ")] [--pass-ms MS (10..2000)] [--threads T (1..16)]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage(option + " needs a value");
    const std::string value = argv[++i];
    const auto number = [&](int least, int most) {
      const int n = std::atoi(value.c_str());
      if (n < least || n > most || std::to_string(n) != value) {
        throw std::invalid_argument(option + ": " + value);
      }
      return n;
    };
    try {
      if (option == "--server") {
        options.server = value;
      } else if (option == "--matches") {
        options.matches = number(1, kMaxMatches);
      } else if (option == "--seconds") {
        options.seconds = number(1, kMaxSeconds);
      } else if (option == "--pass-ms") {
        options.passMs = number(10, 2000);
      } else if (option == "--threads") {
        options.threads = number(1, 16);
      } else {
        return Usage("unknown option " + option);
      }
    } catch (const std::invalid_argument& e) {
      return Usage(std::string("out of range: ") + e.what());
    }
  }
  if (options.server.empty()) return Usage("--server names kelvane-server");
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  std::signal(SIGPIPE, SIG_IGN);

  Started server;
  try {
    server = StartServer(options);
  } catch (const std::exception& e) {
    std::cerr << "server_load: " << e.what() << "\n";
    return 1;
  }
  const tcp::endpoint where(asio::ip::make_address("127.0.0.1"), server.port);
  const long idleRss = MemoryOf(server.pid, "VmRSS:");

  // Each thread meets its share of the matches, one after another, then races them all.
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::vector<Tally> tallies(static_cast<std::size_t>(options.threads));
  std::vector<std::vector<std::shared_ptr<Side>>> sides(static_cast<std::size_t>(options.threads));
  std::atomic<int> met = 0;
  for (int t = 0; t < options.threads; ++t)
    contexts.push_back(std::make_unique<asio::io_context>(1));
  const Clock::time_point meetingBegan = Clock::now();
  {
    std::vector<std::thread> meeting;
    for (int t = 0; t < options.threads; ++t) {
      meeting.emplace_back([&, t] {
        const auto index = static_cast<std::size_t>(t);
        for (int m = t; m < options.matches; m += options.threads) {
          try {
            auto host =
                std::make_shared<Side>(*contexts[index], tallies[index], net::Seat::kHost, options);
            auto guest = std::make_shared<Side>(*contexts[index], tallies[index], net::Seat::kGuest,
                                                options);
            host->Open(where, std::string(net::kServerHostPath));
            const std::string code = std::get<net::Meet>(host->ReadOne()).code;
            guest->Open(where, std::string(net::kServerJoinPath) + code);
            std::get<net::Met>(host->ReadOne());
            std::get<net::Met>(guest->ReadOne());
            sides[index].push_back(host);
            sides[index].push_back(guest);
            ++met;
          } catch (const std::exception& e) {
            ++tallies[index].failures;
          }
        }
      });
    }
    for (std::thread& thread : meeting) thread.join();
  }
  const double meetingSeconds = std::chrono::duration<double>(Clock::now() - meetingBegan).count();

  const Clock::time_point until = Clock::now() + std::chrono::seconds(options.seconds);
  std::mt19937 spread(12345);
  std::uniform_int_distribution<int> offset(0, options.passMs * 1000 - 1);
  for (auto& share : sides) {
    for (auto& side : share) side->Race(std::chrono::microseconds(offset(spread)), until);
  }
  long rss = 0;
  const double cpuBefore = CpuOf(server.pid);
  std::vector<std::thread> racing;
  for (auto& ioc : contexts) {
    racing.emplace_back([&ioc, until] { ioc->run_until(until + std::chrono::seconds(1)); });
  }
  // The server's memory while every match races.
  std::this_thread::sleep_until(until - std::chrono::seconds(std::min(options.seconds, 2)) / 2);
  rss = MemoryOf(server.pid, "VmRSS:");
  for (std::thread& thread : racing) thread.join();
  const double cpu = (CpuOf(server.pid) - cpuBefore) / (options.seconds + 1);
  const long peak = MemoryOf(server.pid, "VmHWM:");

  Tally all;
  for (Tally& t : tallies) {
    all.sent += t.sent;
    all.received += t.received;
    all.keysSent += t.keysSent;
    all.keysReceived += t.keysReceived;
    all.gaps += t.gaps;
    all.failures += t.failures;
    all.latencies.insert(all.latencies.end(), t.latencies.begin(), t.latencies.end());
  }
  std::sort(all.latencies.begin(), all.latencies.end());
  const std::uint64_t lost = all.sent - all.received;

  // The server is stopped as an operator stops it.
  kill(server.pid, SIGTERM);
  int status = 0;
  waitpid(server.pid, &status, 0);
  const bool stoppedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;

  std::printf(
      "server_load: %d matches met of %d (in %.2f s), %d s at a pass each %d ms, %d threads\n"
      "  messages: %llu sent, %llu received, %llu lost; keys: %llu batches, %llu out of order\n"
      "  latency through the server (ms): p50 %.3f, p90 %.3f, p99 %.3f, p99.9 %.3f, max %.3f\n"
      "  the server's resident memory: %.1f MB racing (%.1f MB idle, peak %.1f MB); its CPU "
      "%.0f%% of one core\n"
      "  failures: %llu; the server stopped on SIGTERM %s\n",
      met.load(), options.matches, meetingSeconds, options.seconds, options.passMs, options.threads,
      static_cast<unsigned long long>(all.sent), static_cast<unsigned long long>(all.received),
      static_cast<unsigned long long>(lost), static_cast<unsigned long long>(all.keysSent),
      static_cast<unsigned long long>(all.gaps), Percentile(all.latencies, 0.5),
      Percentile(all.latencies, 0.9), Percentile(all.latencies, 0.99),
      Percentile(all.latencies, 0.999), all.latencies.empty() ? 0 : all.latencies.back(),
      static_cast<double>(rss) / 1024, static_cast<double>(idleRss) / 1024,
      static_cast<double>(peak) / 1024, cpu * 100, static_cast<unsigned long long>(all.failures),
      stoppedWell ? "with status 0" : "badly");
  const bool ok =
      met == options.matches && lost == 0 && all.gaps == 0 && all.failures == 0 && stoppedWell;
  return ok ? 0 : 1;
}
