// The guide as a race goes on: told of each yacht's turn, it keeps the facts of the race as
// they stood then, each yacht's wind shadow at the end of its own turn, and the latest events.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "flow/race_watcher.h"
#include "guide/guide_facts.h"
#include "screen/showing.h"

namespace kelvane {

struct RaceState;

class GuideLog : public RaceWatcher {
 public:
  // The most events the guide keeps; older ones drop off.
  static constexpr std::size_t kEventsKept = 8;

  // Follows the race only while `wanted` says so (by default, always).
  explicit GuideLog(std::function<bool()> wanted = [] { return true; });

  // A match on two machines: this side sails yacht `b`, its friend the other.
  void SetOwnBoat(int b) { ownBoat_ = b; }

  void GameBegun(const Game& g) override;
  void RaceScreenReady(const Game& g) override;
  void TurnEnded(const Game& g, int b) override;
  void RaceEnded(const Game& g) override;

  // The guide's lines for the race state as it stands now; once a race is over, as it stood
  // at its end, until the next game begins; from then until its race screen is set up, what
  // it says before the first race.
  std::vector<std::string> Lines(const RaceState& st);
  // The lines, each ended by "\n".
  std::string Text(const RaceState& st);
  // The guide as a backend shows it: brought up to date at every yacht's turn that it was
  // wanted, and at the race's end.
  const GuideText& Shown() const { return shown_; }

 private:
  void Update(const RaceState& st);
  void Publish();

  std::function<bool()> wanted_;
  int ownBoat_ = 0;
  GuideText shown_;
  bool racing_ = false;
  bool over_ = false;  // the last race has ended: its facts stand until the next game
  GuideInputs inputs_;
  GuideFacts last_;
  std::deque<std::string> events_;
  long eventCount_ = 0;
};

}  // namespace kelvane
