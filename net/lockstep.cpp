#include "net/lockstep.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>
#include <utility>
#include <variant>

#include "host/printable_text.h"
#include "net/net_error.h"
#include "net/race_hash.h"
#include "net/seat_keys.h"
#include "platform/keyboard.h"
#include "platform/numbers.h"
#include "platform/stop_signal.h"
#include "platform/virtual_pc.h"
#include "screen/game.h"

namespace kelvane::net {

namespace {

std::vector<KeySegment> WithPlainFirst(std::vector<KeySegment> segments) {
  segments.insert(segments.begin(), KeySegment{});
  return segments;
}

// A wait shorter than this only read what had come already.
constexpr double kNoticedWait = 0.001;
// The longest the link is waited on before the window's events are taken again.
constexpr double kWaitSlice = 0.05;
// How long a side that has gone is given to answer this side's close.
constexpr double kGoneCloseSeconds = 0.2;
// A wait for the other side longer than this is said beside the picture.
constexpr double kNotedWait = 0.5;

// An answer at "race again", as the game takes it.
char AnswerOf(const std::string& key) {
  if (key == "Y" || key == "y") return 'Y';
  if (key == "N" || key == "n") return 'N';
  return 0;
}

std::uint16_t HundredthsOf(double rate) {
  const double h = std::round(rate * 100);
  return static_cast<std::uint16_t>(
      std::clamp(h, double{kMinPaceHundredths}, double{kMaxPaceHundredths}));
}

double SecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

Lockstep::Lockstep(Backend& behind, Peer& peer, Seat seat, int delay,
                   std::vector<std::vector<KeySegment>> localKeys, std::optional<int> plantDesyncAt,
                   double passPause)
    : behind_(behind),
      peer_(peer),
      seat_(seat),
      other_(seat == Seat::kHost ? Seat::kGuest : Seat::kHost),
      delay_(delay),
      races_(std::make_move_iterator(localKeys.begin()), std::make_move_iterator(localKeys.end())),
      plantDesyncAt_(plantDesyncAt),
      passPause_(passPause) {}

double Lockstep::Waits::Median() const {
  if (each.empty()) return 0;
  std::vector<double> sorted = each;
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  return *middle;
}

void Lockstep::Attach(VirtualPC& pc) {
  pc_ = &pc;
  behind_.Attach(pc);
}

void Lockstep::Sleep(double seconds) {
  if (lost_) PeerLeft(*lost_);
  Behind([&] { behind_.Sleep(seconds); });
}

void Lockstep::Poll() {
  if (lost_) PeerLeft(*lost_);
  Behind([&] { behind_.Poll(); });
}

template <typename Call>
void Lockstep::Behind(Call&& call) {
  KeyBuffer& keys = pc_->Keys();
  const std::size_t before = keys.Size();
  call();
  if (keys.Size() <= before) return;
  // What the backend pushed is this skipper's own typing: in a race it waits for its pass,
  // outside a race only the host's game takes it.
  std::vector<std::string> all;
  while (!keys.Empty()) all.push_back(keys.Pop());
  for (std::size_t i = 0; i < before; ++i) keys.Push(all[i]);
  for (std::size_t i = before; i < all.size(); ++i) Typed(all[i]);
}

void Lockstep::Typed(const std::string& key) {
  if (inRace_) {
    const std::optional<std::string> own = OwnYachtKey(seat_, key);
    if (own && batch_.size() < kMaxKeysPerPass) batch_ += *own;
    return;
  }
  if (raceAgainOpen_ && AnswerOf(key) != 0) {
    Answer(AnswerOf(key));
  } else if (seat_ == Seat::kHost) {
    pc_->Keys().Push(key);
  }
}

void Lockstep::Shown(const ShowingInfo& info) {
  if (info.screen != showing_) {
    if (showing_ == Showing::kRaceAgainQuestion) {
      // The question has been answered: the next one begins afresh.
      raceAgainOpen_ = false;
      myAnswer_ = 0;
      friendAnswer_ = 0;
      decided_ = false;
      Note("");
    }
    showing_ = info.screen;
  }
  behind_.Shown(info);
}

void Lockstep::Note(const std::string& note) {
  if (note == note_) return;
  note_ = note;
  if (front_ != nullptr) front_->MatchNote(note);
}

void Lockstep::Answer(char answer) {
  if (myAnswer_ != 0) return;
  myAnswer_ = answer;
  try {
    peer_.Send(RaceAgain{answer});
  } catch (const NetError& error) {
    PeerLeft(error.what());
  }
  if (seat_ == Seat::kHost) {
    Decide();
  } else if (answer == 'Y' && friendAnswer_ != 'N') {
    Note("waiting for your friend's answer");
  }
}

void Lockstep::Decide() {
  if (seat_ != Seat::kHost || !raceAgainOpen_ || decided_) return;
  char key = 0;
  if (myAnswer_ == 'N' || friendAnswer_ == 'N') {
    key = 'N';
  } else if (myAnswer_ == 'Y' && friendAnswer_ == 'Y') {
    key = 'Y';
  } else if (myAnswer_ == 'Y') {
    Note("waiting for your friend's answer");
  }
  if (key == 0) return;
  decided_ = true;
  pc_->Keys().Push(std::string(1, key));
}

void Lockstep::WaitForAnswer() {
  raceAgainOpen_ = true;
  Decide();
  while (pc_->Keys().Empty()) {
    // The player's own answer, then the friend's.
    if (behind_.PlayerTypes()) Behind([&] { behind_.KeyWanted(false); });
    if (!pc_->Keys().Empty()) return;
    ActOnFarewell();
    Pump(kWaitSlice);
    Decide();
  }
}

void Lockstep::PausePressed(bool paused) {
  try {
    peer_.Send(Pause{paused});
  } catch (const NetError& error) {
    lost_ = error.what();
  }
}

void Lockstep::PaceChanged(double rate) {
  if (seat_ != Seat::kHost) return;
  try {
    peer_.Send(Pace{HundredthsOf(rate)});
  } catch (const NetError& error) {
    lost_ = error.what();
  }
}

void Lockstep::WhileWaiting() {
  if (lost_) PeerLeft(*lost_);
  try {
    while (!farewell_) {
      std::optional<Message> message = peer_.Next(0);
      if (!message) break;
      Take(std::move(*message));
    }
  } catch (const NetError& error) {
    PeerLeft(error.what());
  }
  // The other side has gone: once nothing it sent is left for the game, so does this match.
  if (looks_.empty() && theirs_.empty()) ActOnFarewell();
}

void Lockstep::EndMatch(const std::string& line, int status, ExitReason reason, ByeReason bye,
                        std::int32_t pass) {
  std::cerr << "kelvane: " << PrintableText(line) << std::endl;
  if (!left_) {
    left_ = true;
    // A side that has left, gone silent or been refused is not waited for long.
    peer_.Leave(Bye{bye, pass}, status == kPeerLeftStatus ? kGoneCloseSeconds : 1.0);
  }
  throw ProgramExit{status, reason};
}

void Lockstep::PeerLeft(const std::string& why) {
  EndMatch(std::string(SeatName(other_)) + "'s skipper left the match (" + why + ")",
           kPeerLeftStatus, ExitReason::kPeerLeft, ByeReason::kRefused);
}

void Lockstep::Desync(std::int32_t pass) {
  EndMatch("the two games of the match differ after race pass " + std::to_string(pass),
           kDesyncStatus, ExitReason::kDesync, ByeReason::kDesync, pass);
}

void Lockstep::Finish(ByeReason reason) {
  if (left_) return;
  left_ = true;
  peer_.Leave(Bye{reason, 0});
}

void Lockstep::Take(Message message) {
  if (auto* keys = std::get_if<Keys>(&message)) {
    // The late keys of the race before, for passes it never reached.
    if (newRun_ && lastRacePass_ && keys->pass > *lastRacePass_) return;
    newRun_ = false;
    const std::int32_t pass = keys->pass;
    theirs_[pass] = std::move(*keys);
  } else if (auto* look = std::get_if<Look>(&message)) {
    looks_.push_back(std::move(*look));
  } else if (const auto* pause = std::get_if<Pause>(&message)) {
    if (front_ != nullptr) front_->FriendPaused(pause->paused);
  } else if (const auto* pace = std::get_if<Pace>(&message)) {
    if (front_ != nullptr) front_->HostPace(pace->hundredths / 100.0);
  } else if (const auto* again = std::get_if<RaceAgain>(&message)) {
    if (friendAnswer_ != 0) return;
    friendAnswer_ = again->answer;
    if (again->answer == 'N' && myAnswer_ != 'N') {
      std::cerr << "kelvane: your friend declined another race" << std::endl;
      Note("your friend declined another race");
    } else if (again->answer == 'Y' && myAnswer_ == 0) {
      Note("your friend would race again: Y or N");
    }
    Decide();
  } else if (const auto* bye = std::get_if<Bye>(&message)) {
    if (bye->reason == ByeReason::kDesync) Desync(bye->pass);
    // What the other side sent before its bye is still this game's to take.
    farewell_ = *bye;
  }
}

void Lockstep::ActOnFarewell() {
  if (!farewell_) return;
  const ByeReason reason = farewell_->reason;
  const char* why = reason == ByeReason::kDone           ? "its game has ended"
                    : reason == ByeReason::kWindowClosed ? "its window was closed"
                    : reason == ByeReason::kSignal       ? "it was stopped"
                    : reason == ByeReason::kRefused      ? "it refused this side"
                                                         : "it failed";
  PeerLeft(why);
}

void Lockstep::Pump(double seconds) {
  EndIfStopSignalled();
  if (lost_) PeerLeft(*lost_);
  // A window goes on showing and taking its events while it waits.
  Behind([&] { behind_.Poll(); });
  if (farewell_) return;  // the link says nothing more
  try {
    if (std::optional<Message> message = peer_.Next(seconds)) Take(std::move(*message));
  } catch (const NetError& error) {
    PeerLeft(error.what());
  }
}

Look Lockstep::NextLook() {
  const auto began = std::chrono::steady_clock::now();
  while (looks_.empty()) {
    ActOnFarewell();
    if (SecondsSince(began) > kNotedWait && showing_ != Showing::kRaceAgainQuestion) {
      Note("the host is choosing");
    }
    Pump(kWaitSlice);
  }
  if (showing_ != Showing::kRaceAgainQuestion) Note("");
  Look look = std::move(looks_.front());
  looks_.pop_front();
  return look;
}

void Lockstep::KeyWanted(bool blocking) {
  if (showing_ == Showing::kRaceAgainQuestion) {
    raceAgainOpen_ = true;
    if (myAnswer_ == 0 && !scriptAnswers_.empty()) {
      const char answer = scriptAnswers_.front();
      scriptAnswers_.erase(0, 1);
      Answer(answer);
    } else if (myAnswer_ == 0 && seat_ == Seat::kGuest && !behind_.PlayerTypes()) {
      // A headless guest whose script has no answer left declines, as a run whose keys ran
      // out ends.
      Answer('N');
    }
  }
  if (seat_ == Seat::kHost) {
    // The host's answer, its player's or its script's, waits for its friend's; a headless host
    // without one ends as its keys ran out.
    if (showing_ == Showing::kRaceAgainQuestion && blocking &&
        (myAnswer_ != 0 || behind_.PlayerTypes())) {
      WaitForAnswer();
      return;
    }
    behind_.KeyWanted(blocking);
    return;
  }
  // The guest's game asks as the host's did: it takes what the host's found.
  const Look look = NextLook();
  served_ = look.request;
  if (look.key.empty()) {
    if (blocking) {
      PeerLeft("it found no key where this game waits for one, at request " +
               std::to_string(look.request));
    }
    return;
  }
  pc_->Keys().Push(look.key);
}

void Lockstep::Requested(const std::string& key) {
  ++requests_;
  if (seat_ == Seat::kHost) {
    try {
      // An answer the host's script typed at "race again" is the friend's to know of.
      if (showing_ == Showing::kRaceAgainQuestion && myAnswer_ == 0 && AnswerOf(key) != 0) {
        myAnswer_ = AnswerOf(key);
        peer_.Send(RaceAgain{myAnswer_});
      }
      peer_.Send(Look{requests_, key});
    } catch (const NetError& error) {
      PeerLeft(error.what());
    }
    return;
  }
  // A key the guest's game took from its buffer without asking the backend: the host's look
  // at the same request must have found the same.
  if (requests_ > served_) {
    const Look look = NextLook();
    served_ = look.request;
    if (look.key != key) Desync(pass_);
  }
}

void Lockstep::PolledKeyRead(const std::string& key, int pass, long look) {
  (void)key;
  (void)pass;
  (void)look;
}

void Lockstep::RaceScreenReady(const Game& g) {
  game_ = &g;
  inRace_ = true;
  // This skipper's keys for this race; those held for passes the last never reached went with
  // it.
  local_ = KeyScript{};
  if (!races_.empty()) {
    local_ = KeyScript(WithPlainFirst(std::move(races_.front())));
    races_.pop_front();
  }
  firstPass_.reset();
  batch_.clear();
  mine_.clear();
  hashes_.clear();
}

void Lockstep::RacePassBegun(int raceClock) {
  pass_ = raceClock;
  if (!firstPass_) firstPass_ = raceClock;
  // This skipper's keys typed at the beginning of the pass, as its own yacht's.
  KeyBuffer typed;
  local_.PassBegun(raceClock, typed);
  while (!typed.Empty()) {
    const std::optional<std::string> own = OwnYachtKey(seat_, typed.Pop());
    if (own && batch_.size() < kMaxKeysPerPass) batch_ += *own;
  }
  if (passPause_ > 0) std::this_thread::sleep_for(std::chrono::duration<double>(passPause_));
  if (raceClock < *firstPass_ + delay_) return;  // nothing typed in the race is due yet

  ++waits_.passes;
  const auto began = std::chrono::steady_clock::now();
  bool waited = false;
  while (theirs_.find(raceClock) == theirs_.end()) {
    ActOnFarewell();
    waited = true;
    if (SecondsSince(began) > kNotedWait) Note("waiting for your friend");
    Pump(kWaitSlice);
  }
  if (waited) Note("");
  const double wait = SecondsSince(began);
  waits_.each.push_back(waited ? wait : 0);
  if (waited && wait > kNoticedWait) {
    ++waits_.waited;
    waits_.total += wait;
    if (wait > waits_.longest) waits_.longest = wait;
  }
  const Keys keys = std::move(theirs_[raceClock]);
  theirs_.erase(raceClock);
  const auto ours = hashes_.find(raceClock - delay_);
  if (ours != hashes_.end() && ours->second != keys.stateHash) Desync(raceClock - delay_);
  const std::string mine = std::move(mine_[raceClock]);
  mine_.erase(raceClock);
  const std::string& host = seat_ == Seat::kHost ? mine : keys.keys;
  const std::string& guest = seat_ == Seat::kHost ? keys.keys : mine;
  for (char c : host) pc_->Keys().Push(std::string(1, c));
  for (char c : guest) pc_->Keys().Push(std::string(1, c));
}

void Lockstep::TurnEnded(const Game& g, int b) {
  if (b != 2) return;
  // The pass is over: its keys leave at once, for pass + d, with the race as it stands.
  const std::uint64_t hash = RaceHash(g.st, pc_->RandomState());
  hashes_[pass_] = hash;
  const std::uint64_t sent = plantDesyncAt_ && *plantDesyncAt_ == pass_ ? hash ^ 1 : hash;
  const int due = pass_ + delay_;
  try {
    peer_.Send(Keys{due, sent, batch_});
  } catch (const NetError& error) {
    // The yacht's turn is traced already: the game stops at its next wait, where a replay of
    // its recording stops too.
    lost_ = error.what();
  }
  mine_[due] = std::move(batch_);
  batch_.clear();
}

void Lockstep::RaceEnded(const Game& g) {
  (void)g;
  inRace_ = false;
  lastRacePass_ = pass_;
  // Keys for passes after the end are never used; those of the next race begin lower.
  for (auto it = theirs_.begin(); it != theirs_.end();) {
    it = it->first > pass_ ? theirs_.erase(it) : std::next(it);
  }
  newRun_ = theirs_.empty();
  peer_.Reader().RaceEnded();
}

}  // namespace kelvane::net
