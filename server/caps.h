// What one server allows, so that it is safe to leave running on a network of strangers: how
// many connections, matches and watchers it holds, how big and how many messages a connection
// may send, how long a connection may take to say what it wants or stay silent, how much of a
// match it keeps for watchers who come late, and how many wrong codes an address may try.
#pragma once

#include <cstddef>

#include "net/messages.h"

namespace kelvane::server {

struct Caps {
  int connections = 4096;  // at once, pages and matches and watchers together
  int matches = 2000;      // held at once, met or waiting for their guest
  int watchers = 16;       // of one match
  // A message of a match: the game's own cap.
  std::size_t messageBytes = net::kMaxMessageSize;
  // Messages a connection may send: this many a second on average, and this many seconds'
  // worth at once (a race at the window's pace sends a few a second, a headless one a burst).
  double messagesPerSecond = 100;
  double burstSeconds = 5;
  // A connection's request and WebSocket handshake, and a guest's or host's first word after
  // the met: within this many seconds.
  double handshakeSeconds = 5;
  // A side of a match that has met and says nothing for this long is dropped (the game sends
  // a heartbeat each second); before the met, and for watchers, the WebSocket's own pings
  // keep the link and drop one that no longer answers within this long.
  double idleSeconds = 15;
  // An HTTP connection kept open between two requests.
  double httpIdleSeconds = 15;
  // What a match keeps of its messages from the hello on, for watchers who come late, and what
  // all matches keep together.
  std::size_t keptPerMatch = 1 << 20;
  std::size_t keptInAll = 48 << 20;
  // A message that waits to be sent to a connection too slow to take it: beyond this the
  // connection is dropped.
  std::size_t queuedBytes = 256 << 10;
  // Wrong codes: this many from one address within wrongWindowSeconds, and its joins and
  // watches are refused for refusedSeconds.
  int wrongTries = 5;
  double wrongWindowSeconds = 600;
  double refusedSeconds = 600;
  // A watcher's keys go nowhere; a watcher that sends more than this many messages is dropped.
  int watcherMessages = 4;
};

}  // namespace kelvane::server
