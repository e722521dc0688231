#include "guide/guide_log.h"

#include <utility>

#include "guide/guide_text.h"
#include "model/leg_status.h"
#include "screen/game.h"

namespace kelvane {

namespace {

const char kBeforeRace[] = "The guide begins when the race screen is set up.";

}  // namespace

GuideLog::GuideLog(std::function<bool()> wanted) : wanted_(std::move(wanted)) {
  shown_.lines = {kBeforeRace};
}

void GuideLog::GameBegun(const Game& g) {
  (void)g;
  // The last match's facts and events go with it; the count of every event goes on, so that a
  // front end still tells the new ones.
  racing_ = false;
  over_ = false;
  inputs_ = GuideInputs{};
  inputs_.ownBoat = ownBoat_;
  events_.clear();
  last_ = GuideFacts{};
  if (shown_.lines != std::vector<std::string>{kBeforeRace} || !shown_.events.empty()) {
    shown_.lines = {kBeforeRace};
    shown_.events.clear();
    ++shown_.version;
  }
}

void GuideLog::RaceScreenReady(const Game& g) {
  // A new race: nothing of an earlier one is kept.
  racing_ = true;
  over_ = false;
  inputs_ = GuideInputs{};
  inputs_.ownBoat = ownBoat_;
  inputs_.keysCount = true;
  events_.clear();
  last_ = FactsOfRace(g.st, inputs_);
  if (wanted_()) Publish();
}

void GuideLog::TurnEnded(const Game& g, int b) {
  if (!racing_ || !wanted_()) return;
  if (!IsParked(g.st.boats[b].legStatus)) inputs_.inWindShadow[b] = g.st.inWindShadow != 0;
  Update(g.st);
  Publish();
}

void GuideLog::RaceEnded(const Game& g) {
  if (!racing_) return;
  // The turn the race ended in had no end of its own.
  const int b = static_cast<int>(g.st.loopBoat);
  if ((b == 1 || b == 2) && !IsParked(g.st.boats[b].legStatus)) {
    inputs_.inWindShadow[b] = g.st.inWindShadow != 0;
  }
  Update(g.st);
  racing_ = false;
  over_ = true;
  if (wanted_()) Publish();
}

void GuideLog::Update(const RaceState& st) {
  const GuideFacts now = FactsOfRace(st, inputs_);
  for (std::string& event : EventsBetween(last_, now)) {
    events_.push_back(std::move(event));
    ++eventCount_;
    // Drops the oldest event, while eventCount_ goes on counting.
    if (events_.size() > kEventsKept) events_.pop_front();
  }
  last_ = now;
}

void GuideLog::Publish() {
  shown_.events.assign(events_.begin(), events_.end());
  shown_.lines = GuideLines(last_, shown_.events);
  shown_.eventCount = eventCount_;
  ++shown_.version;
}

std::vector<std::string> GuideLog::Lines(const RaceState& st) {
  if (!racing_ && !over_) return {kBeforeRace};
  // Events found here are kept, so a later Publish still shows them.
  if (racing_) Update(st);
  return GuideLines(last_, std::vector<std::string>(events_.begin(), events_.end()));
}

std::string GuideLog::Text(const RaceState& st) {
  std::string text;
  for (const std::string& line : Lines(st)) {
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace kelvane
