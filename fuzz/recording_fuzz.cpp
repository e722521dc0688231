// The checks of a recording before it is replayed: a recording is refused with one line that
// names a place inside it, or taken, and then it is a key script whose keys are the ones the
// checks counted, in the same order.
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "input/key_script.h"
#include "input/replay_check.h"

namespace {

// The line and column that a refusal names, or {0, 0}.
std::pair<int, int> PlaceOf(const std::string& message) {
  int line = 0;
  int column = 0;
  if (message.rfind("line ", 0) != 0) return {0, 0};
  const char* p = message.c_str() + 5;
  const char* end = message.c_str() + message.size();
  auto r = std::from_chars(p, end, line);
  if (r.ec != std::errc() ||
      std::string(r.ptr, std::min<std::size_t>(9, end - r.ptr)) != ", column ") {
    return {0, 0};
  }
  r = std::from_chars(r.ptr + 9, end, column);
  if (r.ec != std::errc() || *r.ptr != ':') return {0, 0};
  return {line, column};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<kelvane::RecordedKey> keys;
  try {
    keys = kelvane::CheckRecording(text);
  } catch (const kelvane::ReplayError& error) {
    const std::string message = error.what();
    KELVANE_FUZZ_CHECK(message.find('\n') == std::string::npos, message);
    const auto [line, column] = PlaceOf(message);
    KELVANE_FUZZ_CHECK(line >= 1 && column >= 1, message);
    int lines = 1;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    KELVANE_FUZZ_CHECK(line <= lines, message);
    return 0;
  }
  std::vector<kelvane::KeySegment> segments;
  try {
    segments = kelvane::ParseKeyScript(text);
  } catch (const kelvane::KeyScriptError& error) {
    KELVANE_FUZZ_CHECK(false, std::string("a recording taken is no key script: ") + error.what());
  }
  std::vector<std::string> scripted;
  for (const kelvane::KeySegment& s : segments) {
    scripted.insert(scripted.end(), s.keys.begin(), s.keys.end());
  }
  KELVANE_FUZZ_CHECK(scripted.size() == keys.size(), "as many keys as the script holds");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    KELVANE_FUZZ_CHECK(keys[i].key == scripted[i], "the script's keys in its order");
    KELVANE_FUZZ_CHECK(keys[i].line >= 1 && keys[i].column >= 1, "a place in the recording");
  }
  return 0;
}
