/*
 * Turns key script text into packed segments, hands them to a running game, and writes keys, times
 * and endings back as script text. ParseKeyScript reads from left to right, adding to the last
 * segment or opening a new one. KeyScript then walks the result with two cursors, front_ for the
 * segment and next_ for the key inside it. Reads outside a race take from plain segments;
 * PassBegun, PollReached and RaceEnded take held ones. Each kind stops at a front segment of the
 * other kind, so script order decides what comes next.
 */
#include "input/key_script.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "platform/keyboard.h"

namespace kelvane {

namespace {

constexpr long kSecondsPerDay = 24 * 3600;

// A message quotes no more of the script than this, so that it stays on one short line.
constexpr std::size_t kMostQuoted = 40;

// The start of `text` as a message quotes it: no further than its first line end nor more
// than kMostQuoted characters, with "..." where it was cut.
std::string Quoted(std::string_view text) {
  // Without a line end find_first_of gives npos, the largest size, so the other two bounds decide.
  const std::size_t size = std::min({text.size(), kMostQuoted, text.find_first_of("\r\n")});
  std::string quoted(text.substr(0, size));
  if (size < text.size()) quoted += "...";
  return quoted;
}

// "line L, column C" of the character at `at` (both counted from 1, as a recording's places).
std::string PlaceOf(std::string_view script, std::size_t at) {
  const std::size_t lineEnd = at == 0 ? std::string_view::npos : script.rfind('\n', at - 1);
  const std::size_t column = lineEnd == std::string_view::npos ? at + 1 : at - lineEnd;
  const auto lines = std::count(script.begin(), script.begin() + static_cast<long>(at), '\n');
  return "line " + std::to_string(lines + 1) + ", column " + std::to_string(column);
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A whole number (it may be negative) making up all of `text`, or nothing.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The check on ptr refuses trailing text such as "3x"; a number too large for an int comes back
  // as an error in ec.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// The rest of `name` after `word` and a blank ("pass 3" -> "3"), or nothing.
std::optional<std::string_view> After(std::string_view name, std::string_view word) {
  // The size test comes first so that name[word.size()] exists. A bare "pass" therefore gives
  // nothing and ends up as an unknown key name, while "passes" fails on the blank.
  if (name.size() <= word.size() || name.substr(0, word.size()) != word ||
      name[word.size()] != ' ') {
    return std::nullopt;
  }
  return Trimmed(name.substr(word.size() + 1));
}

// "HH:MM:SS", two digits each, a real time of day.
std::optional<long> ClockValue(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  long parts[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    // The pairs start at 0, 3 and 6, between the colons checked above; "01:02:03" gives 3600 + 120
    // + 3 = 3723.
    const char hi = text[k * 3];
    const char lo = text[k * 3 + 1];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return std::nullopt;
    parts[k] = (hi - '0') * 10 + (lo - '0');
  }
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

// The script names of the keys that are not printable characters.
const std::pair<const char*, std::string (*)()> kExtendedNames[] = {
    {"Up", keys::Up},      {"Down", keys::Down},  {"Left", keys::Left},   {"Right", keys::Right},
    {"Home", keys::Home},  {"End", keys::End},    {"PgUp", keys::PageUp}, {"PgDn", keys::PageDown},
    {"Ins", keys::Insert}, {"Del", keys::Delete},
};

// Read in both directions, by EndValue from name to reason and by EndName back, so an ending
// written by EndDirective is understood again. A new reason needs its row here, or EndName writes
// it as "failed".
constexpr std::pair<ExitReason, const char*> kEndNames[] = {
    {ExitReason::kGameOver, "answered-no"},
    {ExitReason::kKeysUsedUp, "keys-used-up"},
    {ExitReason::kWindowClosed, "window-closed"},
    {ExitReason::kSignal, "signal"},
    {ExitReason::kMaxPasses, "max-passes"},
    {ExitReason::kClockLimit, "clock-limit"},
    {ExitReason::kSaved, "saved"},
    {ExitReason::kFailed, "failed"},
    {ExitReason::kCutShort, "cut-short"},
};

// "HOW STATUS" or "HOW STATUS W" of an end directive.
std::optional<RecordingEnd> EndValue(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    words.push_back(text.substr(0, blank));
    // Trimming the rest lets several blanks stand between two words without making an empty word;
    // "signal 130  2" still splits into three.
    text = blank == std::string_view::npos ? std::string_view() : Trimmed(text.substr(blank));
  }
  if (words.size() != 2 && words.size() != 3) return std::nullopt;
  RecordingEnd end;
  bool named = false;
  for (const auto& [reason, name] : kEndNames) {
    if (words[0] == name) {
      end.reason = reason;
      named = true;
    }
  }
  const std::optional<int> status = WholeNumber(words[1]);
  if (!named || !status || *status < 0 || *status > 255) return std::nullopt;
  end.status = *status;
  if (words.size() == 3) {
    end.waits = WholeNumber(words[2]);
    if (!end.waits || *end.waits < 0) return std::nullopt;
  }
  return end;
}

// A version as a recording gives it: digits and points, at most 20 of them.
std::optional<std::string_view> VersionValue(std::string_view text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  for (char c : text) {
    if ((c < '0' || c > '9') && c != '.') return std::nullopt;
  }
  return text;
}

}  // namespace

std::string VersionDirective(const std::string& version) {
  return "{version " + version + "}";
}

// Looks at the first token alone and gives nothing where ParseKeyScript would throw, so a caller
// can ask for the version without parsing the rest. Leading line ends are skipped here as they are
// there.
std::optional<std::string> RecordingVersion(std::string_view script) {
  const std::size_t start = script.find_first_not_of("\r\n");
  if (start == std::string_view::npos) return std::nullopt;
  const std::string_view rest = script.substr(start);
  constexpr std::string_view kOpen = "{version ";
  if (rest.substr(0, kOpen.size()) != kOpen) return std::nullopt;
  const std::size_t close = rest.find('}');
  if (close == std::string_view::npos) return std::nullopt;
  const std::optional<std::string_view> version =
      VersionValue(Trimmed(rest.substr(kOpen.size(), close - kOpen.size())));
  if (!version) return std::nullopt;
  return std::string(*version);
}

std::string EndName(ExitReason reason) {
  for (const auto& [r, name] : kEndNames) {
    if (r == reason) return name;
  }
  return "failed";
}

// Status and waits are written unchecked, but EndValue reads back only a status from 0 to 255 and
// waits from 0 up. Reason kSignal with status 130 and waits 2 gives "{end signal 130 2}".
std::string EndDirective(const RecordingEnd& end) {
  std::string text = "{end ";
  text += EndName(end.reason);
  text += ' ';
  text += std::to_string(end.status);
  if (end.waits) {
    text += ' ';
    text += std::to_string(*end.waits);
  }
  text += '}';
  return text;
}

KeySegments ParseKeyScript(std::string_view script) {
  using Record = KeySegments::Record;
  KeySegments segments;
  // The first segment exists before any text is read, so last() has a record to refer to even for
  // an empty script.
  segments.AddSegment(KeySegment{});
  // Fetched anew at each use, since adding a segment may move the records and leave an older
  // reference dangling.
  const auto last = [&]() -> Record& { return segments.records_.back(); };
  const auto held = [&] { return last().Has(KeySegments::kPass); };
  const auto hasKeys = [&] { return segments.KeysBegin(segments.size() - 1) < last().keysEnd; };
  bool ended = false;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    // Line ends only lay a script file out; Enter is written {Enter}.
    if (c == '\n' || c == '\r') continue;
    if (ended) throw KeyScriptError("nothing may follow the end of a recording in key script");
    if (c != '{') {
      segments.AddKey(std::string(1, c));
      continue;
    }
    // Must come before the search for '}', or "{{" would be taken for the start of a name.
    if (i + 1 < script.size() && script[i + 1] == '{') {
      segments.AddKey("{");
      ++i;
      continue;
    }
    const std::size_t close = script.find('}', i + 1);
    if (close == std::string_view::npos) {
      throw KeyScriptError("unterminated key name at " + PlaceOf(script, i) +
                           " in key script: " + Quoted(script.substr(i)));
    }
    const std::string_view name = script.substr(i + 1, close - i - 1);
    const std::string token = Quoted(script.substr(i, close - i + 1));
    // The loop goes on behind the closing brace, so the token's start is kept for the checks and
    // messages that need its place.
    const std::size_t at = i;
    i = close;
    // Does not return: the branches below read their optionals right after it without another
    // test.
    const auto bad = [&](const std::string& what) {
      throw KeyScriptError(what + " in key script: " + token);
    };
    if (name == "wait") {
      const Record& r = last();
      // An end need not be tested here, as nothing but line ends gets this far once one has been
      // read.
      const bool emptyPlain = !held() && !hasKeys() && !r.Has(KeySegments::kClock) && r.skip == 0;
      if (!emptyPlain) segments.AddSegment(KeySegment{});
    } else if (const auto pass = After(name, "pass")) {
      const std::optional<int> n = WholeNumber(*pass);
      if (!n) bad("bad race pass");
      // A new segment even when the last one is held for the same pass; PassBegun types such
      // neighbours one after the other.
      segments.AddSegment(KeySegment{n, {}});
    } else if (const auto poll = After(name, "poll")) {
      const std::size_t blank = poll->find(' ');
      // Both numbers are needed: "{poll 3 2}" gives pass 3 and look 2, while "{poll 3}" has no
      // blank and is refused. Looks count from 1, hence the test on p.
      const std::optional<int> n =
          blank == std::string_view::npos ? std::nullopt : WholeNumber(poll->substr(0, blank));
      const std::optional<int> p = blank == std::string_view::npos
                                       ? std::nullopt
                                       : WholeNumber(Trimmed(poll->substr(blank + 1)));
      if (!n || !p || *p < 1) bad("bad race pass and poll");
      segments.AddSegment(KeySegment{n, {}, p});
    } else if (const auto clock = After(name, "clock")) {
      const std::optional<long> t = ClockValue(*clock);
      if (!t) bad("bad time of day (HH:MM:SS)");
      if (held()) bad("a time of day among held keys (put {wait} before it)");
      // A segment's time stands before its skips and keys, so one coming after them, or after
      // another time, needs a segment of its own. Otherwise TakeClock would hand it out too early,
      // or the first time would be overwritten.
      if (hasKeys() || last().skip != 0 || last().Has(KeySegments::kClock)) {
        segments.AddSegment(KeySegment{});
      }
      last().Set(KeySegments::kClock, true);
      last().clock = static_cast<std::int32_t>(*t);
    } else if (const auto skip = After(name, "skip")) {
      const std::optional<int> n = WholeNumber(*skip);
      if (!n || *n < 1 || *n > 1000000) bad("bad count of looks without a key");
      if (held()) bad("looks without a key among held keys (put {wait} before it)");
      // Skips too stand before a segment's keys, so after keys they open a new segment; after a
      // time they join the one that sets it.
      if (hasKeys()) segments.AddSegment(KeySegment{});
      std::int32_t& skips = last().skip;
      // Neighbouring skips add up, {skip 2}{skip 3} making 5. The room left is compared before
      // adding, because the sum itself could overflow.
      if (*n > std::numeric_limits<int>::max() - skips) {
        bad("more looks without a key in a row than can be counted (" +
            std::to_string(std::numeric_limits<int>::max()) + ") at " + PlaceOf(script, at));
      }
      skips += *n;
    } else if (const auto version = After(name, "version")) {
      // Which version of the game made a recording: its first word, and nothing for the keys.
      if (!VersionValue(*version)) bad("bad version of the game ({version X.Y.Z})");
      if (script.find_first_not_of("\r\n") != at) {
        bad("the version of the game is not the first word at " + PlaceOf(script, at));
      }
    } else if (const auto end = After(name, "end")) {
      const std::optional<RecordingEnd> value = EndValue(*end);
      if (!value) bad("bad end of a recording ({end HOW STATUS} or {end HOW STATUS WAITS})");
      // The end belongs to the last segment, plain or held, and so comes due after that segment's
      // keys.
      segments.SetLastEnd(*value);
      ended = true;
    } else if (const std::optional<std::string> key = keys::FromName(name)) {
      segments.AddKey(*key);
    } else {
      bad("unknown key name");
    }
  }
  return segments;
}

std::optional<std::string> ScriptTextOfKey(const std::string& key) {
  if (key.size() == 1) {
    const char c = key[0];
    // Tested before the printable range, which contains '{' and would return it single, the
    // opening of a name.
    if (c == '{') return "{{";
    if (c >= 32 && c < 127) return key;
    if (key == keys::kEnter) return "{Enter}";
    if (key == keys::kEscape) return "{Esc}";
    if (key == keys::kBackspace) return "{Bksp}";
    if (key == keys::kTab) return "{Tab}";
    // Reached after the named keys, so one of them with a code from 1 to 26 keeps its own name.
    // The rest go by letter: code 4 is 'A' + 3, "{Ctrl-D}".
    if (c >= 1 && c <= 26) return std::string("{Ctrl-") + static_cast<char>('A' + c - 1) + "}";
    return std::nullopt;
  }
  for (int n = 1; n <= 10; ++n) {
    if (key == keys::Function(n)) {
      std::string name = "{F";
      name += std::to_string(n);
      name += '}';
      return name;
    }
  }
  for (const auto& [name, make] : kExtendedNames) {
    if (key == make()) {
      std::string text = "{";
      text += name;
      text += '}';
      return text;
    }
  }
  return std::nullopt;
}

std::string ClockText(long secondsOfDay) {
  long t = secondsOfDay % kSecondsPerDay;
  // The remainder of a negative number is negative or zero in C++, so -1 becomes 86399 and reads
  // "23:59:59".
  if (t < 0) t += kSecondsPerDay;
  const long parts[3] = {t / 3600, t / 60 % 60, t % 60};
  std::string text;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) text += ':';
    text += static_cast<char>('0' + parts[k] / 10);
    text += static_cast<char>('0' + parts[k] % 10);
  }
  return text;
}

KeyScript::KeyScript(KeySegments segments) : segments_(std::move(segments)) {}

// Keys of the segment not yet taken are lost with it. Moving past the last segment is fine, since
// KeysBegin looks only at the record before.
void KeyScript::Pop() {
  ++front_;
  next_ = segments_.KeysBegin(front_);
}

// Run first by the methods that look at the front, so that afterwards the script is empty or its
// front still holds something. A segment with an end is not passed over, which keeps UsedUp false
// until that end is dropped.
void KeyScript::SkipEmptyPlain() {
  while (!Empty()) {
    const Record& front = Front();
    if (front.Has(KeySegments::kPass) || FrontHasKeys() || front.Has(KeySegments::kClock) ||
        front.skip > 0 || front.Has(KeySegments::kEnd)) {
      return;
    }
    Pop();
  }
}

std::optional<long> KeyScript::TakeClock() {
  SkipEmptyPlain();
  if (Empty() || FrontHeld() || next_ != segments_.KeysBegin(front_)) return std::nullopt;
  Record& front = Front();
  if (!front.Has(KeySegments::kClock)) return std::nullopt;
  // Clearing the flag is what consumes the time; the segment stays in front for its skips and
  // keys.
  front.Set(KeySegments::kClock, false);
  return front.clock;
}

bool KeyScript::TakeSkip() {
  SkipEmptyPlain();
  if (Empty() || FrontHeld() || next_ != segments_.KeysBegin(front_)) return false;
  Record& front = Front();
  if (front.skip == 0) return false;
  --front.skip;
  return true;
}

// Loops because a segment may hold nothing but a time or skips. With "{skip 2}{wait}a" the first
// round clears the skips, SkipEmptyPlain then drops that segment, and the second round returns
// "a". An end stops the loop and stays in place for PlainEnd.
std::optional<std::string> KeyScript::NextTypedKey() {
  for (;;) {
    SkipEmptyPlain();
    if (Empty() || FrontHeld()) return std::nullopt;
    Record& front = Front();
    // A read that waits passes over what the segment set before its keys.
    front.Set(KeySegments::kClock, false);
    front.skip = 0;
    if (FrontHasKeys()) return keys::Unpack(segments_.keys_, next_);
    if (front.Has(KeySegments::kEnd)) return std::nullopt;  // the recording ends here
  }
}

// Consumes no end, so asking again gives the same one. A time or skips still untaken in front of
// it hold it back until they are taken or NextTypedKey clears them.
std::optional<RecordingEnd> KeyScript::PlainEnd() {
  SkipEmptyPlain();
  if (Empty()) return std::nullopt;
  const Record& front = Front();
  if (front.Has(KeySegments::kPass) || FrontHasKeys() || front.Has(KeySegments::kClock) ||
      front.skip > 0) {
    return std::nullopt;
  }
  return segments_.EndOf(front_);
}

std::optional<RecordingEnd> KeyScript::EndAfterNextKey() {
  SkipEmptyPlain();
  if (Empty() || FrontHeld() || !FrontHasKeys()) return std::nullopt;
  // Unpack moves the position it is given, so a copy is used and the key stays to be typed.
  std::size_t after = next_;
  keys::Unpack(segments_.keys_, after);
  if (after != Front().keysEnd) return std::nullopt;
  return segments_.EndOf(front_);
}

bool KeyScript::UsedUp() {
  SkipEmptyPlain();
  return Empty();
}

bool KeyScript::HoldsRaceKeys() {
  SkipEmptyPlain();
  return !Empty() && FrontHeld();
}

bool KeyScript::TypedKeysBeforeRaceKeys() {
  SkipEmptyPlain();
  if (Empty() || FrontHeld() || !FrontHasKeys() || Front().Has(KeySegments::kClock)) {
    return false;
  }
  if (lookedAhead_ != front_) {
    // Looked at once for each front segment: nothing behind it changes until it is taken.
    lookedAhead_ = front_;
    raceKeysAhead_ = false;
    // A time of day marks the next game and ends the search. "ab{pass 3}x" gives true at "ab", but
    // "ab{clock 08:00:00}{pass 3}x" gives false.
    for (std::size_t i = front_ + 1; i < segments_.size(); ++i) {
      const Record& r = segments_.records_[i];
      if (r.Has(KeySegments::kClock)) break;
      if (r.Has(KeySegments::kPass)) {
        raceKeysAhead_ = true;
        break;
      }
    }
  }
  return raceKeysAhead_;
}

// Leaves next_ alone, so the caller has to drop the segment afterwards or its keys would be typed
// again. The result counts keys, not packed bytes.
int KeyScript::TypeFront(KeyBuffer& buffer) {
  int typed = 0;
  for (std::size_t at = next_; at < Front().keysEnd; ++typed) {
    buffer.Push(keys::Unpack(segments_.keys_, at));
  }
  return typed;
}

// Works through held segments until one has to wait. At race clock 5 a segment for pass 3 is
// dropped untyped, one for 5 is typed, and one for 7 stops the loop. Returning at an end leaves
// whatever follows it in the script.
KeyScript::Reached KeyScript::PassBegun(int raceClock, KeyBuffer& buffer) {
  for (;;) {
    SkipEmptyPlain();
    if (Empty() || !FrontHeld()) return {};
    const Record& front = Front();
    const int pass = front.pass;
    if (pass > raceClock) return {};
    if (front.Has(KeySegments::kPoll) && pass == raceClock) return {};  // waits for its look
    Reached reached;
    if (pass == raceClock) reached.keysBefore = TypeFront(buffer);
    reached.end = segments_.EndOf(front_);  // an end whose place has gone by is reached now
    Pop();
    if (reached.end) return reached;
  }
}

// At look 2 of the current pass, a segment for look 1 is dropped, one for look 2 typed, and one
// for look 3 left waiting. A segment for this pass without a look counts as late here, so
// PassBegun must run before the first look or those keys are lost.
KeyScript::Reached KeyScript::HeldReached(int raceClock, int poll, KeyBuffer& buffer) {
  for (;;) {
    SkipEmptyPlain();
    if (Empty() || !FrontHeld()) return {};
    const Record& front = Front();
    const int pass = front.pass;
    if (pass > raceClock) return {};
    Reached reached;
    if (front.Has(KeySegments::kPoll) && pass == raceClock) {
      if (front.poll > poll) return {};
      if (front.poll == poll) reached.keysBefore = TypeFront(buffer);
    }
    // Anything else at the front is late: its pass or its look has gone by.
    reached.end = segments_.EndOf(front_);
    Pop();
    if (reached.end) return reached;
  }
}

// Stops at the first plain segment: of "{pass 3}x{pass 9}y{wait}z" both held parts go and "z" is
// left to be typed on request.
std::optional<RecordingEnd> KeyScript::RaceEnded() {
  for (;;) {
    SkipEmptyPlain();
    if (Empty() || !FrontHeld()) return std::nullopt;
    const std::optional<RecordingEnd> end = segments_.EndOf(front_);
    Pop();
    if (end) return end;
  }
}

}  // namespace kelvane
