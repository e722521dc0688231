/*
 * Turns the text of a recording into a list of keys with their places, then follows a replay
 * against that list. CheckRecording scans the text once, keeping line and column as it goes, and
 * throws at the first fault. ReplayCheck compares keys typed on request and keys polled in a race
 * through the same Read, so one reader position serves both. That position stops for good at the
 * first mismatch, and Unread words its message from it.
 */
#include "input/replay_check.h"

#include <utility>

#include "input/key_script.h"

namespace kelvane {

namespace {

std::string Place(int line, int column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

[[noreturn]] void Refuse(int line, int column, const std::string& what) {
  throw ReplayError(Place(line, column) + ": " + what);
}

std::string Named(const std::string& key) {
  const std::optional<std::string> text = ScriptTextOfKey(key);
  return "\"" + (text ? *text : key) + "\"";
}

// Where a race stamp places its keys: the pass, and the look within it ({pass N} types before
// the pass's first look).
struct Stamp {
  int pass = 0;
  int poll = 0;
  // Pass first, then look: {pass 12} is (12, 0) and so comes before {poll 12 3}. Equal stamps are
  // not before each other.
  bool Before(const Stamp& other) const {
    return pass < other.pass || (pass == other.pass && poll < other.poll);
  }
};

}  // namespace

RecordedKeys CheckRecording(std::string_view text) {
  RecordedKeys keys;
  int line = 1;
  int column = 1;
  bool held = false;          // the keys now read are race keys held for a stamp
  std::optional<Stamp> last;  // the last stamp of the race now read
  std::string lastToken;
  int typedSinceStamp = 0;  // keys typed on request since that stamp (or the start)
  int typedInAll = 0;
  bool ended = false;  // {end} has been read
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Taken before the column moves on, so a key or an error is placed at its first character.
    const int atLine = line;
    const int atColumn = column;
    if (c == '\n') {
      ++line;
      column = 1;
      continue;
    }
    ++column;
    if (c == '\r') continue;
    if (ended) Refuse(atLine, atColumn, "nothing may follow the end of the recorded game");
    // Keys held for a stamp are stored but not counted: the counts tell whether a new race may
    // begin.
    auto addKey = [&](std::string key) {
      keys.push_back(RecordedKey{std::move(key), atLine, atColumn});
      if (!held) {
        ++typedSinceStamp;
        ++typedInAll;
      }
    };
    if (c != '{') {
      addKey(std::string(1, c));
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      addKey("{");
      ++i;
      ++column;
      continue;
    }
    const std::size_t close = text.find('}', i + 1);
    if (close == std::string_view::npos) Refuse(atLine, atColumn, "a \"{\" without its \"}\"");
    const std::string token(text.substr(i, close - i + 1));
    for (char t : token.substr(1)) {
      if (t == '\n') Refuse(atLine, atColumn, "a key name broken over two lines");
    }
    if (token.rfind("{version ", 0) == 0 && i != text.find_first_not_of("\r\n")) {
      Refuse(atLine, atColumn, token + ": the version of the game comes first in a recording");
    }
    // The column already stands past the "{": {wait} at column 5 has moved it to 6, and 5 more
    // give 11.
    column += static_cast<int>(token.size()) - 1;
    i = close;
    KeySegments parsed;
    try {
      parsed = ParseKeyScript(token);
    } catch (const KeyScriptError& error) {
      Refuse(atLine, atColumn, error.what());
    }
    // The last stamp is kept: only a key typed after this lets the next stamp go back.
    if (token == "{wait}") {
      held = false;
      continue;
    }
    if (parsed.size() == 1) {
      const KeySegment one = parsed.front();
      if (!one.keys.empty()) {
        addKey(one.keys.front());
      } else if (one.end) {
        // How the recorded game ended, where it stands: the recording's last word.
        ended = true;
      } else if (held) {
        Refuse(atLine, atColumn, token + " among race keys: a {wait} must come before it");
      }
      continue;
    }
    const KeySegment next = parsed.back();  // a stamp: {pass N} or {poll N P}
    const Stamp stamp{*next.pass, next.poll.value_or(0)};
    if (typedInAll == 0) {
      Refuse(atLine, atColumn,
             token +
                 " before any key typed on request: the answers that begin a game are "
                 "missing");
    }
    // After {poll 12 3}, {pass 12} is refused unless a key was typed on request in between; then
    // it counts as a new race, and even {pass 1} will do.
    if (last && typedSinceStamp == 0 && stamp.Before(*last)) {
      Refuse(atLine, atColumn, token + " goes back from the " + lastToken + " before it");
    }
    last = stamp;
    lastToken = token;
    typedSinceStamp = 0;
    held = true;
  }
  if (typedInAll == 0) {
    Refuse(line, column, "no key typed on request: the answers that begin a game are missing");
  }
  return keys;
}

// The reader points into keys_ and reads its first key when built, so keys_ must stay declared
// before read_.
ReplayCheck::ReplayCheck(RecordedKeys keys, KeyObserver* next)
    : keys_(std::move(keys)), next_(next) {}

// After a mismatch nothing more is compared, so the reader stays at the first key missed.
void ReplayCheck::Read(const std::string& key) {
  if (wandered_) return;
  if (!read_.AtEnd() && read_.Key().key == key) {
    read_.Next();
  } else {
    wandered_ = true;
    strayKey_ = key;
  }
}

void ReplayCheck::ClockRead(long secondsOfDay) {
  if (next_ != nullptr) next_->ClockRead(secondsOfDay);
}

void ReplayCheck::KeyRead(const std::string& key) {
  Read(key);
  if (next_ != nullptr) next_->KeyRead(key);
}

void ReplayCheck::NoKeyFound() {
  if (next_ != nullptr) next_->NoKeyFound();
}

// Only the key is compared; its pass and look are just handed on.
void ReplayCheck::PolledKeyRead(const std::string& key, int raceClock, long poll) {
  Read(key);
  if (next_ != nullptr) next_->PolledKeyRead(key, raceClock, poll);
}

std::optional<std::string> ReplayCheck::Unread() const {
  if (read_.AtEnd()) {
    if (!wandered_) return std::nullopt;
    return "the game read the key " + Named(strayKey_) + " after the last key of the recording";
  }
  const RecordedKey& key = read_.Key();
  std::string message = "the game never read the key " + Named(key.key) + " at " +
                        Place(key.line, key.column) + " of the recording";
  if (wandered_) message += " (it read " + Named(strayKey_) + " there)";
  // Cannot wrap below zero, as the reader is not at the end: of 10 keys, stopping at index 7
  // leaves 2.
  const std::size_t after = keys_.size() - read_.Index() - 1;
  if (after > 0) {
    message += ", nor the " + std::to_string(after) + (after == 1 ? " key" : " keys") + " after it";
  }
  return message;
}

}  // namespace kelvane
