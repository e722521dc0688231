// InputLine fed any stream of keys: each line read is the printable keys typed, less those
// taken back by Backspace, up to Enter, at most kMaxInputLine of them (later keys are ignored
// until Backspace makes room); the line is echoed after the prompt on the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/keyboard.h"
#include "platform/virtual_pc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kelvane::fuzz::ByteReader in(data, size);
  const bool graphics = in.Byte() & 1;
  kelvane::fuzz::KeyFeedBackend backend;
  std::vector<std::string> expected(1);
  for (uint8_t b : in.Rest()) {
    const std::string key = kelvane::fuzz::KeyFromByte(b);
    backend.keys.push_back(key);
    std::string& line = expected.back();
    if (key == kelvane::keys::kEnter) {
      expected.emplace_back();
    } else if (key == kelvane::keys::kBackspace) {
      if (!line.empty()) line.pop_back();
    } else if (key.size() == 1 && key[0] >= 32 && key[0] < 127 &&
               line.size() < kelvane::VirtualPC::kMaxInputLine) {
      line += key;
    }
  }
  kelvane::VirtualPC pc(backend);
  if (graphics) {
    pc.SetGraphicsMode();
  } else {
    pc.SetTextMode();
  }
  std::size_t read = 0;
  try {
    for (;; ++read) {
      pc.MoveCursor(20, 1);
      const std::string line = pc.InputLine("ENTER ANY NUMBER SEED ");
      KELVANE_FUZZ_CHECK(read + 1 < expected.size(), "a line read before its Enter");
      KELVANE_FUZZ_CHECK(line == expected[read], line + " instead of " + expected[read]);
      const std::string shown = "ENTER ANY NUMBER SEED ? " + line;
      if (shown.size() < 80) {
        // Typed on row 20, a short line stays there, and Enter moves the cursor to row 21.
        KELVANE_FUZZ_CHECK(pc.TextRow(20).substr(0, shown.size()) == shown, pc.TextRow(20));
        KELVANE_FUZZ_CHECK(pc.CursorRow() == 21 && pc.CursorCol() == 1, "cursor after Enter");
      }
    }
  } catch (const kelvane::ProgramExit&) {
  }
  KELVANE_FUZZ_CHECK(read + 1 == expected.size(), "every Enter ended a line");
  return 0;
}
