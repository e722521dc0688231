// The key-script parser: a script is read or refused with a message naming the token that
// was wrong; a script read, written out again, reads back the same.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "input/key_script.h"
#include "platform/keyboard.h"

namespace {

constexpr int kMostSkips = 1000000;

const char* const kKeyNames[] = {"Enter", "Esc",   "Bksp", "Tab", "F1",   "F2",   "F3",  "F4",
                                 "F5",    "F6",    "F7",   "F8",  "F9",   "F10",  "Up",  "Down",
                                 "Left",  "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del"};

// The script text of one key, as a person would write it.
std::string KeyText(const std::string& key) {
  if (key == "{") return "{{";
  if (key.size() == 1 && key[0] != '\n' && key[0] != '\r' && (key[0] < 1 || key[0] > 26)) {
    return key;
  }
  for (const char* name : kKeyNames) {
    if (kelvane::keys::FromName(name) == key) return std::string("{") + name + "}";
  }
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string name = std::string("Ctrl-") + c;
    if (kelvane::keys::FromName(name) == key) return "{" + name + "}";
  }
  kelvane::fuzz::Broken(__FILE__, __LINE__, "KeyText", "a key with no script text");
}

std::string ScriptText(const std::vector<kelvane::KeySegment>& segments) {
  std::string text;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const kelvane::KeySegment& s = segments[i];
    if (i > 0) {
      if (s.pass && s.poll) {
        text += "{poll " + std::to_string(*s.pass) + " " + std::to_string(*s.poll) + "}";
      } else if (s.pass) {
        text += "{pass " + std::to_string(*s.pass) + "}";
      } else {
        text += "{wait}";
      }
    }
    if (s.clock) text += "{clock " + kelvane::ClockText(*s.clock) + "}";
    // One {skip N} counts at most a million looks; more are written as several in a row.
    for (int left = s.skip; left > 0; left -= std::min(left, kMostSkips)) {
      text += "{skip " + std::to_string(std::min(left, kMostSkips)) + "}";
    }
    for (const std::string& key : s.keys) text += KeyText(key);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::vector<kelvane::KeySegment> segments;
  try {
    segments = kelvane::ParseKeyScript(script);
  } catch (const kelvane::KeyScriptError& error) {
    // The message ends with the offending token, as it stands in the script, after "in key
    // script: " (what comes before may itself name directives, as "{wait}"); a long token is
    // cut, with "..." after what is quoted.
    const std::string message = error.what();
    const std::string lead = "in key script: ";
    const std::size_t at = message.find(lead);
    KELVANE_FUZZ_CHECK(at != std::string::npos, message);
    std::string token = message.substr(at + lead.size());
    const std::string cut = "...";
    if (token.size() > cut.size() &&
        token.compare(token.size() - cut.size(), cut.size(), cut) == 0) {
      token.resize(token.size() - cut.size());
    }
    KELVANE_FUZZ_CHECK(token.size() <= 40, message);
    KELVANE_FUZZ_CHECK(!token.empty() && token[0] == '{', message);
    KELVANE_FUZZ_CHECK(script.find(token) != std::string::npos, message);
    return 0;
  }
  KELVANE_FUZZ_CHECK(!segments.empty() && !segments.front().pass, "the first segment is plain");
  const std::string again = ScriptText(segments);
  KELVANE_FUZZ_CHECK(kelvane::ParseKeyScript(again) == segments, again);
  return 0;
}
