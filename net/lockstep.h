// The input stage of a networked match: it stands behind the game's scripted input, in front of
// the backend, and keeps this side's game in lockstep with the other's.
//
// In a race, the keys this skipper types during pass N (its one-player keys, turned into its own
// yacht's two-player keys; anything else dropped) are for pass N + d: they are sent, possibly
// none, as soon as the pass is over, with the hash of the race after it. A pass M begins only
// once the other side's keys for M are here; then the host's keys for M and the guest's are
// typed, in that order, before the pass's first look at the keyboard buffer. Outside a race
// the host's game decides: at each of its requests for a key it sends what it found (a key, or
// none), and the guest's game takes the same at the same request. At "race again" an answer
// on either side is typed as the host's: an N from either ends both, a Y needs both. In a
// window or a page, F9 on either side pauses both, and the host's pace holds on both.
//
// A match that cannot go on (the other side left, went silent or sent something refused, or
// the two games differ) ends the program with one line and its own status and ending.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "flow/race_watcher.h"
#include "input/key_script.h"
#include "net/match_controls.h"
#include "net/messages.h"
#include "net/peer.h"
#include "platform/backend.h"
#include "platform/key_observer.h"
#include "screen/showing.h"

namespace kelvane::net {

// The exit status of a match ended by the other side (it left, went silent, was refused).
inline constexpr int kPeerLeftStatus = 4;
// The exit status of a match whose two games were found to differ.
inline constexpr int kDesyncStatus = 1;

class Lockstep : public Backend, public KeyObserver, public RaceWatcher, public MatchBack {
 public:
  // This side sits at `seat` and talks to the other through `peer`, whose hellos are
  // exchanged; `delay` is the match's d. `localKeys` are this skipper's keys of a key script, a
  // list for each race in turn (a script's keys typed on request part one race's from the next),
  // each typed at the beginning of its race pass ({pass N}). For tests: `plantDesyncAt` makes
  // this side's hash after that pass differ from what its game holds, and `passPause` holds
  // each race pass that long in real time.
  Lockstep(Backend& behind, Peer& peer, Seat seat, int delay,
           std::vector<std::vector<KeySegment>> localKeys,
           std::optional<int> plantDesyncAt = std::nullopt, double passPause = 0);

  // The front end behind, where it shares its pause and pace with the match (nullptr: a headless
  // run, which has none). `answers` are this skipper's scripted answers at "race again", in
  // the order the questions come (the guest's; the host's are its game's own script).
  void SetFront(MatchFront* front) { front_ = front; }
  void SetScriptedAnswers(std::string answers) { scriptAnswers_ = std::move(answers); }
  // The host's script answered at "race again".
  void ScriptAnswered(char answer) { Answer(answer); }

  // The front end's side.
  void PausePressed(bool paused) override;
  void PaceChanged(double rate) override;
  void WhileWaiting() override;

  // The backend's side: the backend behind, but for the guest's requests for a key outside a
  // race, which the host's looks answer.
  void Attach(VirtualPC& pc) override;
  double Now() override { return behind_.Now(); }
  long SecondsOfDay() override { return behind_.SecondsOfDay(); }
  void Sleep(double seconds) override;
  void Poll() override;
  void KeyWanted(bool blocking) override;
  void Shown(const ShowingInfo& info) override;
  void ShowsBeside(ShownBeside& beside) override { behind_.ShowsBeside(beside); }

  // What the game takes: the host sends each request's result.
  void ClockRead(long secondsOfDay) override { (void)secondsOfDay; }
  void KeyRead(const std::string& key) override { Requested(key); }
  void NoKeyFound() override { Requested(""); }
  void PolledKeyRead(const std::string& key, int pass, long look) override;

  // The race's side.
  void RaceScreenReady(const Game& g) override;
  void RacePassBegun(int raceClock) override;
  void TurnEnded(const Game& g, int b) override;
  void RaceEnded(const Game& g) override;

  // Says goodbye once the game has ended by itself (never throws).
  void Finish(ByeReason reason);

  // Figures of the match so far: the passes that began, those whose beginning waited for the
  // other side (for more than a millisecond), and the longest and the whole wait, in seconds;
  // `each` holds every pass's wait, in the order of the passes.
  struct Waits {
    int passes = 0;
    int waited = 0;
    double longest = 0;
    double total = 0;
    std::vector<double> each;
    // The middle of every pass's wait (of the two in the middle, the longer); 0 before any.
    double Median() const;
  };
  const Waits& PassWaits() const { return waits_; }

 private:
  // The result of one request outside a race: a look of the host's, or the guest's own check.
  void Requested(const std::string& key);
  // Runs a call of the backend behind; the keys it pushed are this skipper's, typed now.
  template <typename Call>
  void Behind(Call&& call);
  void Typed(const std::string& key);
  Look NextLook();
  // At "race again": this skipper answers, and the host's game takes the answer once decided.
  void Answer(char answer);
  void Decide();
  // The host waits at "race again" for its own answer or its friend's.
  void WaitForAnswer();
  void Note(const std::string& note);
  // The other side said goodbye: the match ends here, once the game has used what came before.
  void ActOnFarewell();
  // Takes one message from the other side into what waits to be used.
  void Take(Message message);
  void Pump(double seconds);
  [[noreturn]] void EndMatch(const std::string& line, int status, ExitReason reason, ByeReason bye,
                             std::int32_t pass = 0);
  [[noreturn]] void PeerLeft(const std::string& why);
  [[noreturn]] void Desync(std::int32_t pass);

  Backend& behind_;
  Peer& peer_;
  Seat seat_;
  Seat other_;
  int delay_;
  std::deque<std::vector<KeySegment>> races_;  // this skipper's keys of the races to come
  KeyScript local_;                            // of the race under way
  std::optional<int> plantDesyncAt_;
  double passPause_;
  VirtualPC* pc_ = nullptr;
  const Game* game_ = nullptr;
  MatchFront* front_ = nullptr;
  bool left_ = false;
  std::optional<Bye> farewell_;
  Showing showing_ = Showing::kTitle;
  std::string note_;
  // The link was lost where the game could not stop (a pass's end): it stops at its next wait.
  std::optional<std::string> lost_;

  // Outside a race.
  std::uint32_t requests_ = 0;  // taken by this side's game
  std::uint32_t served_ = 0;    // the guest's: answered by a look before the game took it
  std::deque<Look> looks_;      // the guest's: the host's looks not yet used

  // At "race again": open once the game waits for the answer (a key typed before that is
  // dropped by both games); the answers given on each side, 0 for none yet.
  bool raceAgainOpen_ = false;
  char myAnswer_ = 0;
  char friendAnswer_ = 0;
  bool decided_ = false;
  std::string scriptAnswers_;

  // In a race.
  bool inRace_ = false;
  std::optional<int> firstPass_;
  std::optional<int> lastRacePass_;      // of the race before, whose late keys are dropped
  bool newRun_ = false;                  // no keys of this race have come yet
  std::string batch_;                    // typed during this pass, for pass + d
  std::map<int, std::string> mine_;      // this side's keys for each pass
  std::map<int, Keys> theirs_;           // the other side's
  std::map<int, std::uint64_t> hashes_;  // this side's hash after each pass
  int pass_ = 0;
  Waits waits_;
};

}  // namespace kelvane::net
