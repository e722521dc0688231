#include "session/session.h"

#include <utility>

#include "flow/program.h"
#include "flow/trace.h"
#include "guide/guide_log.h"
#include "screen/showing.h"
#include "session/recording_out.h"

namespace kelvane {

namespace {

// Passes what the game takes on to the recorder and to the caller's observer alike.
class BothTold : public KeyObserver {
 public:
  BothTold(KeyObserver& first, KeyObserver& second) : first_(first), second_(second) {}
  void ClockRead(long secondsOfDay) override {
    first_.ClockRead(secondsOfDay);
    second_.ClockRead(secondsOfDay);
  }
  void KeyRead(const std::string& key) override {
    first_.KeyRead(key);
    second_.KeyRead(key);
  }
  void NoKeyFound() override {
    first_.NoKeyFound();
    second_.NoKeyFound();
  }
  void PolledKeyRead(const std::string& key, int pass, long look) override {
    first_.PolledKeyRead(key, pass, look);
    second_.PolledKeyRead(key, pass, look);
  }

 private:
  KeyObserver& first_;
  KeyObserver& second_;
};

// Tells the race to the input stage first, then to the caller's watcher.
class BothWatch : public RaceWatcher {
 public:
  BothWatch(RaceWatcher& first, RaceWatcher& second) : first_(first), second_(second) {}
  void RaceScreenReady(const Game& g) override {
    first_.RaceScreenReady(g);
    second_.RaceScreenReady(g);
  }
  void RacePassBegun(int raceClock) override {
    first_.RacePassBegun(raceClock);
    second_.RacePassBegun(raceClock);
  }
  void TurnEnded(const Game& g, int b) override {
    first_.TurnEnded(g, b);
    second_.TurnEnded(g, b);
  }
  void RaceEnded(const Game& g) override {
    first_.RaceEnded(g);
    second_.RaceEnded(g);
  }

 private:
  RaceWatcher& first_;
  RaceWatcher& second_;
};

std::unique_ptr<TraceWriter> TraceOn(std::ostream* out) {
  return out != nullptr ? std::make_unique<TraceWriter>(*out) : nullptr;
}

}  // namespace

// Everything of one game, built in the order each needs the ones before it, and never moved:
// the game and its watchers hold on to one another.
struct Session::Parts {
  Parts(Backend& backend, SessionOptions& options)
      : input(backend, std::move(options.script), options.replay.has_value()),
        pc(input, std::move(options.platform)),
        recorder(options.recordingVersion),
        trace(TraceOn(options.trace)),
        guide(options.guide == GuideWanted::kAlways
                  ? std::function<bool()>([] { return true; })
                  : std::function<bool()>([this] { return ShowsGuide(input); })),
        game(pc, std::move(options.answers), trace.get()) {
    // What the game takes goes to the recorder and the caller's observer, after a replay's
    // check.
    KeyObserver* recording = &recorder;
    if (options.record && options.recordingOut != nullptr) {
      recording = &recordingOut.emplace(recorder, *options.recordingOut);
    }
    KeyObserver* told = options.record ? recording : options.keysTaken;
    if (options.record && options.keysTaken != nullptr) {
      told = &both.emplace(*recording, *options.keysTaken);
    }
    if (options.replay) {
      told = &check.emplace(std::move(*options.replay), told);
    }
    input.SetObserver(told);
    if (options.raceAgainAnswered) input.SetRaceAgainAnswers(std::move(options.raceAgainAnswered));
    if (trace) trace->afterMatchEnd = std::move(options.afterMatchEnd);
    // The race loop's watchers: the input types keys ahead for each pass, the guide follows
    // every yacht's turn.
    game.watcher = &input;
    if (options.raceWatcher != nullptr)
      game.watcher = &watchers.emplace(input, *options.raceWatcher);
    guide.SetOwnBoat(options.ownBoat);
    game.guide = &guide;
    game.guideText = &guide.Shown();
    game.maxPasses = options.maxPasses;
    game.noKeyToCome = [this] { return input.NoRaceKeyToCome(); };
  }

  ScriptedInput input;
  VirtualPC pc;
  GameRecorder recorder;
  std::optional<RecordingOut> recordingOut;
  std::optional<BothTold> both;
  std::optional<ReplayCheck> check;
  std::optional<BothWatch> watchers;
  std::unique_ptr<TraceWriter> trace;
  GuideLog guide;
  Game game;
};

Session::Session(Backend& backend, SessionOptions options)
    : parts_(std::make_unique<Parts>(backend, options)) {}

Session::~Session() = default;

SessionEnd Session::Run() {
  SessionEnd end;
  try {
    RunProgram(parts_->game);
  } catch (const ProgramExit& exit) {
    end = {exit.status, exit.reason};
  }
  // The recording says how and where the game ended, with the game's own status.
  EndRecording(end);
  return end;
}

SessionEnd Session::Failed() {
  const SessionEnd end{1, ExitReason::kFailed};
  EndRecording(end);
  return end;
}

void Session::EndRecording(const SessionEnd& end) {
  parts_->recorder.End(end.reason, end.status, parts_->input.Place());
  if (parts_->recordingOut) parts_->recordingOut->CatchUp();
}

VirtualPC& Session::Pc() {
  return parts_->pc;
}

const ScriptedInput& Session::Input() const {
  return parts_->input;
}

const GameRecorder& Session::Recorder() const {
  return parts_->recorder;
}

std::optional<std::string> Session::UnreadKeys() const {
  if (!parts_->check) return std::nullopt;
  return parts_->check->Unread();
}

std::string Session::GuideNow() {
  return parts_->guide.Text(parts_->game.st);
}

}  // namespace kelvane
