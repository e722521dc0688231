#include "net/match.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

#include "net/net_error.h"
#include "net/source_digest.h"
#include "platform/stop_signal.h"
#include "session/game_version.h"

namespace kelvane::net {

namespace {

// A test may make this side's game look other than it is: another version in its hello, or a
// hash after one race pass that differs from its game's.
std::optional<std::string> TestSetting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

Hello OurHello(Seat seat, long secondsOfDay, int delay) {
  Hello hello;
  hello.seat = seat;
  hello.gameVersion = TestSetting("KELVANE_NET_TEST_VERSION").value_or(GameVersion());
  hello.recordingFormat = kRecordingFormat;
  hello.sources = GameSourceDigest();
  if (seat == Seat::kHost) {
    hello.secondsOfDay = static_cast<std::uint32_t>(secondsOfDay);
    hello.delay = delay;
  }
  return hello;
}

}  // namespace

MatchOptions MatchOptionsOf(const std::optional<std::string>& hostAt,
                            const std::optional<std::string>& joinAt, std::optional<int> delay) {
  MatchOptions options;
  options.seat = hostAt ? Seat::kHost : Seat::kGuest;
  try {
    const std::string& at = hostAt ? *hostAt : joinAt.value_or("");
    if (IsServerText(at)) {
      options.server = ParseServerPlace(at, hostAt.has_value());
    } else {
      options.address = ParseAddress(at, hostAt.has_value());
    }
  } catch (const NetError& error) {
    throw NetError(std::string(hostAt ? "--host: " : "--join: ") + error.what());
  }
  options.delay = delay.value_or(kMinDelay);
  return options;
}

Match::Match(const MatchOptions& options, Backend& behind, MatchFront* front, SessionOptions& game)
    : options_(options), behind_(behind), front_(front) {
  const Seat other = options.seat == Seat::kHost ? Seat::kGuest : Seat::kHost;
  std::unique_ptr<Link> link;
  std::string waiting;
  if (options.server) {
    waiting = "meeting at the server  (Esc stops)";
    link = MeetAtServer(
        *options.server, options.seat,
        // A signal stops the waiting, and so do Escape and closing the window.
        [&] {
          EndIfStopSignalled();
          if (front_ != nullptr) front_->BeforeMatch(waiting);
        },
        [&](const std::string& code, const std::string& join) {
          waiting = "match code " + code + ": " + join + "  (Esc stops)";
        });
    if (front_ != nullptr) front_->BeforeMatch("");
  } else if (options.seat == Seat::kHost) {
    link = Link::Accept(
        options.address,
        [&](const Address& where) {
          std::cerr << "kelvane: waiting for a friend at " << AddressText(where)
                    << "; to join: kelvane --join " << AddressText(where) << std::endl;
          waiting = "waiting for a friend: kelvane --join " + AddressText(where) + "  (Esc stops)";
        },
        // A signal stops the waiting, and so do Escape and closing the window.
        [&] {
          EndIfStopSignalled();
          if (front_ != nullptr) front_->BeforeMatch(waiting);
        });
    if (front_ != nullptr) front_->BeforeMatch("");
  } else {
    link = Link::Connect(options.address);
  }
  // The host's time of day: its script's, where that sets one from the start.
  if (options.seat == Seat::kHost) {
    secondsOfDay_ = !game.script.empty() && !game.script.front().pass && game.script.front().clock
                        ? *game.script.front().clock
                        : behind.SecondsOfDay();
  }
  peer_ = std::make_unique<Peer>(std::move(link), other,
                                 OurHello(options.seat, secondsOfDay_, options.delay));
  try {
    theirs_ = peer_->Greet();
  } catch (const NetError&) {
    peer_->Leave(Bye{ByeReason::kRefused, 0});
    throw;
  }
  if (options.seat == Seat::kGuest) {
    secondsOfDay_ = theirs_.secondsOfDay;
    delay_ = theirs_.delay;
  } else {
    delay_ = options.delay;
  }
  Prepare(game);
}

Match::~Match() {
  if (stage_ && TestSetting("KELVANE_NET_FIGURES")) {
    std::cerr << "kelvane: the match: " << Figures() << std::endl;
  }
  if (stage_) {
    stage_->Finish(ByeReason::kDone);
  } else {
    peer_->Leave(Bye{ByeReason::kDone, 0});
  }
}

void Match::Prepare(SessionOptions& options) {
  // This skipper's race keys go to the lockstep stage; the rest of the script stays the game's
  // (the guest's game takes the host's answers, none of its own).
  std::vector<std::vector<KeySegment>> race;
  std::vector<KeySegment> plain;
  bool afterPlain = true;
  for (KeySegment segment : options.script) {
    if (!segment.pass) {
      plain.push_back(std::move(segment));
      afterPlain = true;
      continue;
    }
    // Keys typed on request between two passes' keys part one race's keys from the next.
    if (afterPlain) race.emplace_back();
    afterPlain = false;
    // A side sends its keys a pass at a time: keys held for a look of pass N are typed as the
    // pass begins.
    segment.poll.reset();
    race.back().push_back(std::move(segment));
  }
  // The guest's keys typed on request are its answers at "race again", in turn.
  std::string answers;
  if (options_.seat == Seat::kGuest) {
    for (const KeySegment& segment : plain) {
      for (const std::string& key : segment.keys) {
        if (key == "Y" || key == "y" || key == "N" || key == "n")
          answers += key == "y" || key == "Y" ? 'Y' : 'N';
      }
    }
  }
  if (options_.seat == Seat::kGuest || plain.empty()) plain = {KeySegment{}};
  // Both games read the host's time of day from the start.
  plain.front().clock = secondsOfDay_;
  options.script = plain;
  // Two players, typed as the host's answer.
  if (options_.seat == Seat::kHost) options.answers.mode = 3;
  std::optional<int> plant;
  if (const std::optional<std::string> at = TestSetting("KELVANE_NET_TEST_DESYNC")) {
    plant = std::atoi(at->c_str());
  }
  double passPause = 0;
  if (const std::optional<std::string> pause = TestSetting("KELVANE_NET_TEST_PASS_PAUSE")) {
    passPause = std::atof(pause->c_str());
  }
  stage_ = std::make_unique<Lockstep>(behind_, *peer_, options_.seat, delay_, std::move(race),
                                      plant, passPause);
  stage_->SetScriptedAnswers(std::move(answers));
  stage_->SetFront(front_);
  options.raceWatcher = stage_.get();
  options.keysTaken = stage_.get();
  options.ownBoat = options_.seat == Seat::kHost ? 1 : 2;
  if (options_.seat == Seat::kHost) {
    options.raceAgainAnswered = [stage = stage_.get()](char answer) {
      stage->ScriptAnswered(answer);
    };
  }
  if (front_ != nullptr) front_->MatchBegun(stage_.get(), options.ownBoat);
}

void Match::Ended(ExitReason reason) {
  if (!stage_) return;
  switch (reason) {
    case ExitReason::kWindowClosed:
      stage_->Finish(ByeReason::kWindowClosed);
      break;
    case ExitReason::kSignal:
      stage_->Finish(ByeReason::kSignal);
      break;
    case ExitReason::kFailed:
      stage_->Finish(ByeReason::kFault);
      break;
    default:
      stage_->Finish(ByeReason::kDone);
      break;
  }
}

std::string Match::Figures() const {
  const Lockstep::Waits& w = stage_->PassWaits();
  char text[200];
  std::snprintf(text, sizeof text,
                "%d passes, %d waited (longest %.3f s, median %.3f s, in all %.3f s); %llu bytes "
                "sent, %llu received",
                w.passes, w.waited, w.longest, w.Median(), w.total,
                static_cast<unsigned long long>(peer_->TheLink().BytesSent()),
                static_cast<unsigned long long>(peer_->TheLink().BytesReceived()));
  return text;
}

}  // namespace kelvane::net
