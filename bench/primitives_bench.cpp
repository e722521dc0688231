// The cost of the virtual PC's drawing primitives, per call.
#include <benchmark/benchmark.h>

#include "platform/virtual_pc.h"

namespace {

using kelvane::VirtualPC;

// Keeps virtual time, and never has a key.
class IdleBackend : public kelvane::Backend {
 public:
  void Attach(VirtualPC&) override {}
  double Now() override { return now_; }
  void Sleep(double seconds) override { now_ += seconds; }
  void Poll() override {}
  void KeyWanted(bool) override {}

 private:
  double now_ = 0;
};

struct Machine {
  IdleBackend backend;
  VirtualPC pc{backend};
};

void BM_Line(benchmark::State& state) {
  Machine m;
  int i = 0;
  for (auto _ : state) {
    m.pc.Line(8 + i % 40, 8, 500 - i % 40, 191, i & 1);
    ++i;
  }
}
BENCHMARK(BM_Line);

void BM_CircleArcWithRadii(benchmark::State& state) {
  Machine m;
  int i = 0;
  for (auto _ : state) {
    m.pc.Circle(300, 100, 50, i & 1, -0.4, -1.9, 0.5);
    ++i;
  }
}
BENCHMARK(BM_CircleArcWithRadii);

void BM_CircleFull(benchmark::State& state) {
  Machine m;
  int i = 0;
  for (auto _ : state) {
    m.pc.Circle(320, 100, 80, i & 1);
    ++i;
  }
}
BENCHMARK(BM_CircleFull);

// Fills a buoy-sized dot and hollows it again, as the course map does.
void BM_PaintSmallDot(benchmark::State& state) {
  Machine m;
  m.pc.Circle(100, 100, 3, 1);
  for (auto _ : state) {
    m.pc.Paint(100, 100, 1, 1);
    m.pc.Circle(100, 100, 3, 0);
    m.pc.Paint(100, 100, 0, 0);
    m.pc.Circle(100, 100, 3, 1);
  }
}
BENCHMARK(BM_PaintSmallDot);

void BM_PaintWholeScreen(benchmark::State& state) {
  Machine m;
  for (auto _ : state) {
    m.pc.Paint(320, 100, 1, 1);
    m.pc.Paint(320, 100, 0, 0);
  }
}
BENCHMARK(BM_PaintWholeScreen);

void BM_PrintText(benchmark::State& state) {
  Machine m;
  for (auto _ : state) {
    m.pc.MoveCursor(25, 2);
    m.pc.PrintText("BOAT 1 LEADS BY 0 MINUTES 35 SECONDS           ");
  }
}
BENCHMARK(BM_PrintText);

// The positioning string of a label and one glyph of the vector font.
void BM_DrawGlyph(benchmark::State& state) {
  Machine m;
  for (auto _ : state) {
    m.pc.Draw("S4C 1A0BM 15, 185BR 7");
    m.pc.Draw("BU1 R4 E1 U1 H1 L3 H1 U1 E1 R3 E1 BD6 BR2");
  }
}
BENCHMARK(BM_DrawGlyph);

}  // namespace
