/*
 * ParseKeyScript cuts the text into plain and pass segments, and KeyScript consumes them strictly
 * from the front. NextTypedKey hands out a plain segment's keys one by one, while PassBegun and
 * RaceEnded remove pass segments. A plain segment with keys left blocks those behind it until its
 * keys are taken. The position next_ belongs to the front segment, so it returns to 0 with each
 * removal.
 */
#include "backends/headless/key_script.h"

#include <charconv>

#include "screen/platform/keyboard.h"

namespace kelvane {

namespace {

// "pass N" with a whole number N (it may be negative), or nothing.
std::optional<int> PassNumber(std::string_view name) {
  constexpr std::string_view kPass = "pass ";
  if (name.substr(0, kPass.size()) != kPass) return std::nullopt;
  std::string_view digits = name.substr(kPass.size());
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  // The number must fill the whole text: "12x" stops before the end, and a value too large for int
  // sets ec.
  if (digits.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::vector<KeySegment> ParseKeyScript(std::string_view script) {
  // One plain segment exists before any character is read, so back() is valid even for a key at
  // the very start.
  std::vector<KeySegment> segments(1);
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    // Line ends only lay a script file out; Enter is written {Enter}.
    if (c == '\n' || c == '\r') continue;
    if (c != '{') {
      segments.back().keys.emplace_back(1, c);
      continue;
    }
    if (i + 1 < script.size() && script[i + 1] == '{') {
      segments.back().keys.emplace_back("{");
      ++i;
      continue;
    }
    const std::size_t close = script.find('}', i + 1);
    if (close == std::string_view::npos) {
      throw KeyScriptError("unterminated key name in key script: " + std::string(script.substr(i)));
    }
    const std::string_view name = script.substr(i + 1, close - i - 1);
    const std::string token(script.substr(i, close - i + 1));
    // This lands on the closing brace, and the loop's own step then moves past it.
    i = close;
    if (name == "wait") {
      segments.push_back(KeySegment{});
    } else if (const std::optional<int> pass = PassNumber(name)) {
      segments.push_back(KeySegment{pass, {}});
    } else if (const std::optional<std::string> key = keys::FromName(name)) {
      segments.back().keys.push_back(*key);
    } else {
      throw KeyScriptError("unknown key name in key script: " + token);
    }
  }
  return segments;
}

KeyScript::KeyScript(std::vector<KeySegment> segments)
    : segments_(segments.begin(), segments.end()) {}

void KeyScript::SkipEmptyPlain() {
  // A script that opens with {pass 3} starts with an empty plain segment, which would otherwise
  // hide the pass behind it.
  while (!segments_.empty() && !segments_.front().pass && next_ >= segments_.front().keys.size()) {
    segments_.pop_front();
    next_ = 0;
  }
}

std::optional<std::string> KeyScript::NextTypedKey() {
  SkipEmptyPlain();
  if (segments_.empty() || segments_.front().pass) return std::nullopt;
  return segments_.front().keys[next_++];
}

void KeyScript::PassBegun(int raceClock, KeyBuffer& buffer) {
  for (;;) {
    SkipEmptyPlain();
    if (segments_.empty() || !segments_.front().pass) return;
    const int pass = *segments_.front().pass;
    // With {pass 5}a{pass 9}b and the clock at 7, the 5 is dropped untyped and the 9 stops the
    // loop here, still waiting.
    if (pass > raceClock) return;
    if (pass == raceClock) {
      for (const std::string& key : segments_.front().keys) buffer.Push(key);
    }
    segments_.pop_front();
    next_ = 0;
  }
}

void KeyScript::RaceEnded() {
  for (;;) {
    SkipEmptyPlain();
    // Stops at a plain segment with keys left, so passes held behind it survive for a later race.
    if (segments_.empty() || !segments_.front().pass) return;
    segments_.pop_front();
    next_ = 0;
  }
}

}  // namespace kelvane
