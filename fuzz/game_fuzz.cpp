// The whole game without a window, its answers and keys taken from the input: the first
// bytes answer some of the questions in advance, the rest are keys, typed on request or held
// for race passes. Races are cut at a pass limit. The game must end only as a program ends
// (a used-up script, the pass limit, a declined race), never by a failing service with the
// game's own files, and every match must end with an outcome the game knows.
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "fuzz/fuzz_support.h"
#include "input/key_script.h"
#include "session/session.h"

namespace {

constexpr int kPassLimit = 250;

// Keys from the bytes: 0xF0 and up start a section held for a race pass a few passes after
// the last one, 0xEF goes back to typing on request, anything else is a key.
std::vector<kelvane::KeySegment> Script(kelvane::fuzz::ByteReader& in) {
  std::vector<kelvane::KeySegment> segments(1);
  int pass = -30;
  while (!in.Empty()) {
    const uint8_t b = in.Byte();
    if (b >= 0xF0) {
      pass += (b - 0xF0) * 3 + in.Byte() % 8;
      segments.push_back({pass, {}});
    } else if (b == 0xEF) {
      segments.emplace_back();
    } else {
      segments.back().keys.push_back(kelvane::fuzz::KeyFromByte(b));
    }
  }
  return segments;
}

// Every matchEnd line of the trace names a winner 1 or 2 and a reason 0..3.
void CheckOutcomes(const std::string& trace) {
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line)) {
    KELVANE_FUZZ_CHECK(line.size() > 2 && line.front() == '{' && line.back() == '}', line);
    constexpr std::string_view kOutcome = "\"outcomeCode\":";
    const std::size_t at = line.find(kOutcome);
    if (at == std::string::npos) continue;
    const int code = std::stoi(line.substr(at + kOutcome.size()));
    KELVANE_FUZZ_CHECK(code % 10 >= 1 && code % 10 <= 2 && code / 10 >= 0 && code / 10 <= 3, line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kelvane::fuzz::ByteReader in(data, size);
  const uint8_t given = in.Byte();
  kelvane::GameAnswers answers;
  if (given & 1) answers.seed = std::to_string(static_cast<int16_t>(in.Byte() << 8 | in.Byte()));
  if (given & 2) answers.mode = 1 + in.Byte() % 3;
  if (given & 4) answers.length = in.Byte() % 10;
  if (given & 8) answers.difficulty = in.Byte() % 10;
  answers.noInstructions = (given & 16) != 0;

  kelvane::HeadlessBackend backend;
  kelvane::SessionOptions options;
  options.script = Script(in);
  options.platform.dataDir = KELVANE_DATA_DIR;
  options.answers = answers;
  options.maxPasses = kPassLimit;
  // The guide follows every turn, as while a window shows it.
  options.guide = kelvane::GuideWanted::kAlways;
  std::ostringstream traceText;
  options.trace = &traceText;
  kelvane::Session session(backend, std::move(options));
  try {
    const kelvane::SessionEnd end = session.Run();
    KELVANE_FUZZ_CHECK(end.status == 0 || end.status == 3, "exit status");
  } catch (const kelvane::PlatformError& error) {
    KELVANE_FUZZ_CHECK(false, std::string("a service failed: ") + error.what());
  }
  CheckOutcomes(traceText.str());
  return 0;
}
