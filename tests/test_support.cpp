/*
 * Supplies scripted keys one per request, wires a game to its virtual PC, and reads screen
 * rectangles back.
 */
#include "tests/test_support.h"

namespace kelvane::testing {

void ScriptBackend::KeyWanted(bool blocking) {
  (void)blocking;
  if (script.empty()) throw ProgramExit{0};
  pc_->Keys().Push(script.front());
  script.pop_front();
}

static PlatformOptions TestOptions() {
  PlatformOptions o;
  o.dataDir = KELVANE_DATA_DIR;
  return o;
}

// Members are built in declaration order, so backend must stay declared before pc, and pc before
// game.
Rig::Rig() : pc(backend, TestOptions()), game(pc) {}

void Rig::Type(const std::string& printable) {
  for (char c : printable) backend.script.push_back(std::string(1, c));
}

std::string PixelArt(const VirtualPC& pc, int x1, int y1, int x2, int y2) {
  std::string out;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) out += pc.Pixel(x, y) ? '#' : '.';
    out += '\n';
  }
  return out;
}

int CountLit(const VirtualPC& pc, int x1, int y1, int x2, int y2) {
  int n = 0;
  // Both corners are included: x 107 to 111 on one row covers five pixels.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += pc.Pixel(x, y);
  return n;
}

}  // namespace kelvane::testing
