#include "input/scripted_input.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/stop_signal.h"
#include "platform/virtual_pc.h"
#include "screen/showing_names.h"

namespace kelvane {

// One call of the game to wait, take events or ask for a key, `body`: counted from the last
// thing the game took, and where a recording's end or a signal ends the program. Where the
// program ends during it (anything thrown out of it), the place says so.
template <typename Body>
void ScriptedInput::InCall(bool mayStop, Body&& body) {
  ++place_.waits;
  place_.inWait = false;
  try {
    BeginCall(mayStop);
    body();
  } catch (...) {
    place_.inWait = true;
    throw;
  }
}

// Ends the program here when the recording's end is due, or a signal has come (looked for only
// where the game waits, `mayStop`: every race pass waits, so a signal ends the game at the same
// place however often it looks at the keyboard).
void ScriptedInput::BeginCall(bool mayStop) {
  if (mayStop) EndIfStopSignalled();
  if (!end_) return;
  if (waitsLeft_ == 0) EndAsRecorded(*end_);
  --waitsLeft_;
}

ScriptedInput::ScriptedInput(Backend& behind, KeySegments script, bool replay)
    : behind_(behind), script_(std::move(script)), replay_(replay) {}

void ScriptedInput::Attach(VirtualPC& pc) {
  pc_ = &pc;
  behind_.Attach(pc);
  pc.SetKeyFeed(this);
  pc.SetKeyObserver(this);
}

void ScriptedInput::TakeScriptClock() {
  if (const std::optional<long> clock = script_.TakeClock()) {
    dayAt_ = static_cast<double>(*clock) - behind_.Now();
  }
}

long ScriptedInput::SecondsOfDay() {
  TakeScriptClock();
  const long behind = behind_.SecondsOfDay();
  if (!dayAt_) return behind;
  const long t = static_cast<long>(std::floor(*dayAt_ + behind_.Now())) % 86400;
  return t < 0 ? t + 86400 : t;
}

void ScriptedInput::Sleep(double seconds) {
  InCall(true, [&] { behind_.Sleep(seconds); });
}

void ScriptedInput::Poll() {
  InCall(false, [&] { behind_.Poll(); });
}

void ScriptedInput::KeyWanted(bool blocking) {
  InCall(true, [&] {
    TakeScriptClock();
    if (!blocking && script_.TakeSkip()) return;
    if (replay_ && blocking && showing_.screen == Showing::kRaceAgainQuestion) {
      HoldBeforeLastAnswer();
    }
    if (const std::optional<std::string> key = script_.NextTypedKey()) {
      // The backend takes its events before the key is typed: a paused window holds it here.
      behind_.Poll();
      const char answer = *key == "Y" || *key == "y" ? 'Y' : *key == "N" || *key == "n" ? 'N' : 0;
      if (raceAgainAnswered_ && answer != 0 && showing_.screen == Showing::kRaceAgainQuestion) {
        raceAgainAnswered_(answer);
        behind_.KeyWanted(blocking);
        return;
      }
      pc_->Keys().Push(*key);
      return;
    }
    // The game asks for a key the recording does not hold.
    if (end_) EndAsRecorded(*end_);
    if (replay_) CutShort();
    behind_.KeyWanted(blocking);
  });
}

void ScriptedInput::Shown(const ShowingInfo& info) {
  showing_ = info;
  behind_.Shown(info);
}

void ScriptedInput::Taken() {
  // The game took something before the waits of a reached end ran out: it went another way
  // than the recorded game, so it ends here.
  if (end_) EndAsRecorded(*end_);
  place_.waits = 0;
  place_.inWait = false;
}

void ScriptedInput::Reach(const RecordingEnd& end) {
  if (!end.waits) EndAsRecorded(end);
  end_ = end;
  waitsLeft_ = *end.waits;
}

void ScriptedInput::Reach(const KeyScript::Reached& reached) {
  if (!reached.end) return;
  if (reached.keysBefore > 0) {
    heldEnd_ = reached.end;
    keysBeforeEnd_ = reached.keysBefore;
    return;
  }
  Reach(*reached.end);
}

void ScriptedInput::EndAsRecorded(const RecordingEnd& end) {
  endedByRecording_ = true;
  end_.reset();
  if (replay_) ShowReplayEnded();
  throw ProgramExit{end.status, end.reason};
}

void ScriptedInput::ShowReplayEnded() {
  // The backend is asked for a key the recording does not hold: a window shows the replay's
  // last screen until the player lets it go, headless has none and goes on.
  try {
    behind_.KeyWanted(true);
  } catch (const ProgramExit& exit) {
    if (exit.reason == ExitReason::kSignal) throw;
  }
}

void ScriptedInput::HoldBeforeLastAnswer() {
  // The answer that ended the recorded game would end the replay at once, the breakdown
  // hardly seen: the replay ends here instead, and the answer is typed once the player lets
  // it go, so that the game ends as it did.
  const std::optional<RecordingEnd> end = script_.EndAfterNextKey();
  if (end && end->reason == ExitReason::kGameOver) ShowReplayEnded();
}

void ScriptedInput::CutShort(bool unstamped) {
  unstamped_ = unstamped;
  if (place_.inRace) {
    cutPlace_ = "in race pass " + std::to_string(place_.raceClock) + ", at look " +
                std::to_string(place_.look);
  } else {
    cutPlace_ = std::string(WordsFor(showing_.screen).place);
  }
  EndAsRecorded(RecordingEnd{ExitReason::kCutShort, 1, std::nullopt});
}

void ScriptedInput::RacePassBegun(int raceClock) {
  place_.inRace = true;
  place_.raceClock = raceClock;
  place_.look = 0;
  place_.afterRaceKey = false;
  Taken();
  passStartLook_ = lastLook_;
  Reach(script_.PassBegun(raceClock, pc_->Keys()));
}

void ScriptedInput::RaceEnded(const Game& g) {
  (void)g;
  if (const std::optional<RecordingEnd> end = script_.RaceEnded()) Reach(*end);
}

void ScriptedInput::BeforePolledLook(long look, KeyBuffer& keys) {
  lastLook_ = look;
  place_.look = static_cast<int>(look - passStartLook_);
  place_.afterRaceKey = false;
  Taken();
  Reach(script_.PollReached(place_.raceClock, place_.look, keys));
  if (replay_ && !end_ && !heldEnd_ && keys.Empty()) {
    if (script_.UsedUp()) CutShort();
    // A race takes keys only at its looks: keys typed on request before it has ended never
    // reach the keys held behind them for this race.
    if (script_.TypedKeysBeforeRaceKeys()) CutShort(true);
  }
}

bool ScriptedInput::NoRaceKeyToCome() {
  if (!replay_ && behind_.PlayerTypes()) return false;
  if (end_ || heldEnd_ || pc_ == nullptr || !pc_->Keys().Empty()) return false;
  return !script_.HoldsRaceKeys();
}

void ScriptedInput::PolledKeyRead(const std::string& key, int pass, long look) {
  (void)pass;  // the PC's, who knows no passes
  (void)look;  // always the look the feed was told of last
  if (observer_ != nullptr) observer_->PolledKeyRead(key, place_.raceClock, place_.look);
  Taken();
  place_.afterRaceKey = true;
  if (heldEnd_ && --keysBeforeEnd_ <= 0) {
    const RecordingEnd end = *heldEnd_;
    heldEnd_.reset();
    Reach(end);
  }
}

void ScriptedInput::ClockRead(long secondsOfDay) {
  if (observer_ != nullptr) observer_->ClockRead(secondsOfDay);
  place_.inRace = false;
  Taken();
  if (const std::optional<RecordingEnd> end = script_.PlainEnd()) Reach(*end);
}

void ScriptedInput::KeyRead(const std::string& key) {
  if (observer_ != nullptr) observer_->KeyRead(key);
  place_.inRace = false;
  Taken();
  if (const std::optional<RecordingEnd> end = script_.PlainEnd()) Reach(*end);
}

void ScriptedInput::NoKeyFound() {
  if (observer_ != nullptr) observer_->NoKeyFound();
  place_.inRace = false;
  Taken();
  if (const std::optional<RecordingEnd> end = script_.PlainEnd()) Reach(*end);
}

}  // namespace kelvane
