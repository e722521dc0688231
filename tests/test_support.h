// A virtual PC on a scripted, virtual-time backend for tests, and a game on it.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/virtual_pc.h"
#include "screen/game.h"

namespace kelvane::testing {

// Virtual time; keys asked for outside a race come from `script`; when it is used up the run
// ends with ProgramExit{0}, as a headless run does.
class ScriptBackend : public Backend {
 public:
  void Attach(VirtualPC& pc) override { pc_ = &pc; }
  double Now() override { return now; }
  void Sleep(double seconds) override { now += seconds; }
  void Poll() override {}
  void KeyWanted(bool blocking) override;

  std::deque<std::string> script;
  double now = 0;

 private:
  VirtualPC* pc_ = nullptr;
};

// A fresh game on its own virtual PC, reading the committed assets.
struct Rig {
  Rig();
  ScriptBackend backend;
  VirtualPC pc;
  Game game;
  RaceState& st() { return game.st; }
  // Queues keys for the next requests outside a race (each std::string is one key).
  void Type(const std::string& printable);
};

// The screen as ASCII art, '#' for a white pixel, '.' for black, for the rectangle given.
std::string PixelArt(const VirtualPC& pc, int x1, int y1, int x2, int y2);
// Counts white pixels in a rectangle.
int CountLit(const VirtualPC& pc, int x1, int y1, int x2, int y2);

}  // namespace kelvane::testing
