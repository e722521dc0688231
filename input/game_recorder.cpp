#include "input/game_recorder.h"

#include <optional>

#include "input/key_script.h"

namespace kelvane {

namespace {

std::string KeyText(const std::string& key) {
  // Every key a backend delivers has a script name (the tests hold every backend's keys to
  // it); a key text without one could not be written and is left out.
  const std::optional<std::string> text = ScriptTextOfKey(key);
  return text ? *text : std::string();
}

// "{skip N}" for `looks` looks without a key: a {skip} holds at most a million, so a longer
// wait is written in several.
std::string SkipText(long looks) {
  constexpr long kMostInOne = 1000000;
  std::string text;
  for (; looks > kMostInOne; looks -= kMostInOne) {
    text += "{skip " + std::to_string(kMostInOne) + "}";
  }
  return text + "{skip " + std::to_string(looks) + "}";
}

void EndLine(std::string& text) {
  if (!text.empty() && text.back() != '\n') text += '\n';
}

}  // namespace

GameRecorder::GameRecorder(const std::string& version) {
  if (!version.empty()) text_ = VersionDirective(version) + "\n";
}

void GameRecorder::WriteSkips() {
  if (skips_ == 0) return;
  EndLine(text_);
  text_ += SkipText(skips_) + "\n";
  skips_ = 0;
}

void GameRecorder::ToPlain() {
  if (inRace_) {
    EndLine(text_);
    text_ += "{wait}\n";
    inRace_ = false;
  }
  WriteSkips();
}

void GameRecorder::ClockRead(long secondsOfDay) {
  ToPlain();
  EndLine(text_);
  text_ += "{clock " + ClockText(secondsOfDay) + "}\n";
}

void GameRecorder::KeyRead(const std::string& key) {
  ToPlain();
  text_ += KeyText(key);
  // One answer a line: a typed line ends with Enter.
  if (key == "\r") text_ += '\n';
}

void GameRecorder::NoKeyFound() {
  if (inRace_) ToPlain();
  ++skips_;
}

void GameRecorder::PolledKeyRead(const std::string& key, int raceClock, long poll) {
  // Skips cannot come between race keys: looks without a key are counted outside a race.
  const bool follows = inRace_ && raceClock == lastPass_ && poll == lastPoll_ + 1;
  if (!follows) {
    WriteSkips();
    EndLine(text_);
    text_ += "{poll " + std::to_string(raceClock) + " " + std::to_string(poll) + "}";
  }
  text_ += KeyText(key);
  inRace_ = true;
  lastPass_ = raceClock;
  lastPoll_ = poll;
}

void GameRecorder::End(ExitReason reason, int status, const GamePlace& place) {
  if (ended_) return;
  RecordingEnd end{reason, status, std::nullopt};
  if (place.inWait) {
    end.waits = place.waits - 1;  // the waits before the one the game ended in
  } else if (reason == ExitReason::kGameOver) {
    end.waits = place.waits;  // the game ended by itself after these
  }
  if (place.inRace) {
    WriteSkips();
    const bool sameLook =
        inRace_ && place.afterRaceKey && place.raceClock == lastPass_ && place.look == lastPoll_;
    if (!sameLook) {
      EndLine(text_);
      text_ += place.look == 0 ? "{pass " + std::to_string(place.raceClock) + "}"
                               : "{poll " + std::to_string(place.raceClock) + " " +
                                     std::to_string(place.look) + "}";
    }
  } else {
    ToPlain();
    EndLine(text_);
  }
  text_ += EndDirective(end);
  text_ += '\n';
  ended_ = true;
}

std::string GameRecorder::Script() const {
  std::string text = text_;
  if (skips_ > 0) {
    EndLine(text);
    text += "{wait}" + SkipText(skips_);
  }
  EndLine(text);
  return text;
}

}  // namespace kelvane
