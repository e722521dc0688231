// A recorded game played again (--replay): the recording is read as a key script, but its
// form is checked before anything plays, and at the end the game must have read every key of
// it, in order, or the replay has not shown the recorded game.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "input/recorded_keys.h"
#include "platform/key_observer.h"

namespace kelvane {

// A recording that cannot be a recorded game; the message is one line naming the place
// ("line 3, column 7: ...").
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Checks the form of a recording: every {name} known and well formed, the race stamps
// ({pass N}, {poll N P}) never going back within a race, and keys typed on request (the
// answers that begin a game) before the first stamp of every race. Returns its keys in the
// order the game is to read them. Throws ReplayError.
RecordedKeys CheckRecording(std::string_view text);

// Follows what the game reads during a replay against the keys of the recording, and passes
// everything on to `next` (a recorder, or nothing).
class ReplayCheck : public KeyObserver {
 public:
  explicit ReplayCheck(RecordedKeys keys, KeyObserver* next = nullptr);
  // It reads its own keys.
  ReplayCheck(const ReplayCheck&) = delete;
  ReplayCheck& operator=(const ReplayCheck&) = delete;

  void ClockRead(long secondsOfDay) override;
  void KeyRead(const std::string& key) override;
  void NoKeyFound() override;
  void PolledKeyRead(const std::string& key, int raceClock, long poll) override;

  // Nothing when the game read every key of the recording, in order; else one line naming
  // the first key it did not read and where it stands.
  std::optional<std::string> Unread() const;

 private:
  void Read(const std::string& key);

  RecordedKeys keys_;
  KeyObserver* next_;
  RecordedKeys::Reader read_{keys_};  // at the first key of the recording not yet read in order
  bool wandered_ = false;             // the game read a key that was not the next one
  std::string strayKey_;              // that key
};

}  // namespace kelvane
