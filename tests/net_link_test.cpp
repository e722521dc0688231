// The link of a networked match on this machine's loopback: a host and a guest greet each other
// and their messages arrive whole and in order; what the link refuses (a message over the cap,
// a text message, a stranger who says nothing, a second guest) ends with its line, and silence
// ends the match in its time.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "net/address.h"
#include "net/link.h"
#include "net/net_error.h"
#include "net/peer.h"
#include "net/source_digest.h"

namespace kelvane::net {
namespace {

namespace beast = boost::beast;
using tcp = boost::asio::ip::tcp;

Hello HelloOf(Seat seat) {
  Hello h;
  h.seat = seat;
  h.gameVersion = "0.1.0";
  h.recordingFormat = 1;
  h.sources = GameSourceDigest();
  h.secondsOfDay = seat == Seat::kHost ? 3600 : 0;
  h.delay = seat == Seat::kHost ? 2 : 0;
  return h;
}

// A host listening on a free port of the loopback, in a thread of its own.
struct Host {
  std::promise<unsigned short> port;
  std::future<std::unique_ptr<Link>> link;

  Host() {
    link = std::async(std::launch::async, [this] {
      return Link::Accept(
          Address{"127.0.0.1", 0}, [this](const Address& a) { port.set_value(a.port); }, [] {});
    });
  }
  Address Where() { return Address{"127.0.0.1", port.get_future().get()}; }
};

std::string RefusalOf(const std::function<void()>& body) {
  try {
    body();
    return "";
  } catch (const NetError& e) {
    return e.what();
  }
}

TEST(NetLinkTest, TheTwoSidesGreetAndTheirMessagesArriveInOrder) {
  Host host;
  const Address where = host.Where();
  Peer guest(Link::Connect(where), Seat::kHost, HelloOf(Seat::kGuest));
  Peer hostSide(host.link.get(), Seat::kGuest, HelloOf(Seat::kHost));
  auto guestHello = std::async(std::launch::async, [&] { return guest.Greet(); });
  EXPECT_EQ(hostSide.Greet(), HelloOf(Seat::kGuest));
  EXPECT_EQ(guestHello.get(), HelloOf(Seat::kHost));

  hostSide.Send(Look{1, "y"});
  hostSide.Send(Keys{-20, 7, "ADG"});
  hostSide.Send(Keys{-19, 8, std::string(255, 'Q')});
  EXPECT_EQ(guest.Next(2), Message(Look{1, "y"}));
  EXPECT_EQ(guest.Next(2), Message(Keys{-20, 7, "ADG"}));
  EXPECT_EQ(guest.Next(2), Message(Keys{-19, 8, std::string(255, 'Q')}));
  EXPECT_EQ(guest.Next(0.05), std::nullopt);
  guest.Send(Keys{-19, 8, "K;\b"});
  EXPECT_EQ(hostSide.Next(2), Message(Keys{-19, 8, "K;\b"}));

  // A key of the other yacht ends the match on the side that reads it.
  guest.TheLink().Send(Encode(Keys{-18, 8, "A"}));
  EXPECT_NE(RefusalOf([&] { hostSide.Next(2); }).find("of the guest's yacht"), std::string::npos);
  guest.Leave(Bye{ByeReason::kWindowClosed, 0});
  EXPECT_EQ(hostSide.Next(2), Message(Bye{ByeReason::kWindowClosed, 0}));
  EXPECT_EQ(RefusalOf([&] { hostSide.Next(2); }), "the other side closed the link");
  EXPECT_GT(hostSide.TheLink().BytesSent(), 255u);
}

TEST(NetLinkTest, OversizedAndTextMessagesBreakTheLink) {
  for (const bool text : {false, true}) {
    Host host;
    const Address where = host.Where();
    boost::asio::io_context ioc;
    beast::websocket::stream<tcp::socket> raw(ioc);
    raw.next_layer().connect(tcp::endpoint(boost::asio::ip::make_address(where.host), where.port));
    raw.handshake(where.host, "/kelvane");
    std::unique_ptr<Link> link = host.link.get();
    raw.text(text);
    raw.write(boost::asio::buffer(std::string(text ? 10 : 600, '\x02')));
    // The stranger answers the host's closing frame, as a WebSocket does.
    auto answer = std::async(std::launch::async, [&] {
      beast::flat_buffer buffer;
      beast::error_code ec;
      raw.read(buffer, ec);
    });
    const std::string refusal = RefusalOf([&] { link->Receive(2); });
    link.reset();
    answer.get();
    EXPECT_EQ(refusal, text ? "the other side sent a text message"
                            : "the other side sent a message over 512 bytes");
  }
}

TEST(NetLinkTest, ASilentGuestEndsTheMatchInItsTime) {
  Host host;
  const Address where = host.Where();
  std::unique_ptr<Link> guestLink = Link::Connect(where);
  Peer hostSide(host.link.get(), Seat::kGuest, HelloOf(Seat::kHost), 0.5);
  // No hello at all: refused once its time is up.
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(RefusalOf([&] { hostSide.Greet(); }), "the guest said no hello within 5 s");
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_GE(took, 4.9);
  EXPECT_LT(took, 6.0);
}

TEST(NetLinkTest, AfterTheHelloSilenceEndsTheMatchAndASecondGuestIsTurnedAway) {
  Host host;
  const Address where = host.Where();
  Peer guest(Link::Connect(where), Seat::kHost, HelloOf(Seat::kGuest), 0.5);
  Peer hostSide(host.link.get(), Seat::kGuest, HelloOf(Seat::kHost), 0.5);
  auto guestHello = std::async(std::launch::async, [&] { return guest.Greet(); });
  hostSide.Greet();
  guestHello.get();

  // Someone else: closed at once, while the host waits for its guest.
  auto second =
      std::async(std::launch::async, [&] { return RefusalOf([&] { Link::Connect(where); }); });
  EXPECT_EQ(RefusalOf([&] { hostSide.Next(0.2); }), "");
  EXPECT_NE(second.get().find("no game at 127.0.0.1:"), std::string::npos);

  // The guest's heartbeat keeps it alive while it waits; once it stops, the host ends.
  EXPECT_EQ(RefusalOf([&] { guest.Next(0.3); }), "");
  EXPECT_EQ(RefusalOf([&] { hostSide.Next(0.3); }), "");
  EXPECT_EQ(RefusalOf([&] { hostSide.Next(2); }), "the guest has been silent for 0.5 s");
}

TEST(NetLinkTest, AddressesAreReadAsAHostOrAGuestGivesThem) {
  EXPECT_EQ(ParseAddress("5000", true), (Address{"127.0.0.1", 5000}));
  EXPECT_EQ(ParseAddress("0.0.0.0:5000", true), (Address{"0.0.0.0", 5000}));
  EXPECT_EQ(ParseAddress("[::1]:80", false), (Address{"::1", 80}));
  EXPECT_EQ(ParseAddress("boat.example:65535", false), (Address{"boat.example", 65535}));
  EXPECT_EQ(AddressText(Address{"::1", 80}), "[::1]:80");
  for (const auto& [text, host] : std::vector<std::pair<std::string, bool>>{{"5000", false},
                                                                            {"x:0", false},
                                                                            {"x:65536", true},
                                                                            {":5000", true},
                                                                            {"::1:5000", false},
                                                                            {"a b:1", false},
                                                                            {"x:5k", true},
                                                                            {"", true}}) {
    EXPECT_NE(RefusalOf([&] { ParseAddress(text, host); }), "") << text;
  }
}

}  // namespace
}  // namespace kelvane::net
