// A race pass takes nothing from the heap once the race is under way: every operator new is
// counted. The drawing of the consoles and the marks, the race's tunes and the notes a headless
// run lets go make none after their first time, and a whole race none after its first passes,
// its calls, roundings and wind shadows with their messages among them.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

#include "backends/headless/headless_backend.h"
#include "input/key_script.h"
#include "platform/backend.h"
#include "platform/virtual_pc.h"
#include "screen/game.h"
#include "session/session.h"
#include "tests/test_support.h"

namespace {

std::atomic<long> gNews{0};

}  // namespace

// Every form of new takes from malloc, and every delete gives back to free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gNews.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace kelvane {
namespace {

long News() {
  return gNews.load(std::memory_order_relaxed);
}

// The drawing of a race pass: the helm views' hulls at every heel, the plan views' mast steps
// filled and spinnakers, the marks hollow and filled, lines, boxes, text and the race's tunes,
// each once to warm up and then many times over.
double Positive(double angle) {
  const double a = std::fmod(angle, 6.283185307179586);
  return a < 0 ? a + 6.283185307179586 : a;
}

void DrawAPass(VirtualPC& pc, int pass) {
  const double heel = -0.9 + 0.0137 * pass;
  for (int b = 1; b <= 2; ++b) {
    const double cy = 80.0 * b - 7;
    pc.Circle(570, cy, 10, 0, -Positive(3.14159 + heel + 0.01), -Positive(heel + 0.01), 0.5);
    pc.Line(510, 80 * b - 4, 630, 80 * b - 4, 1);
    pc.Circle(570, cy, 10, 1, -Positive(3.14159 + heel), -Positive(heel), 0.5);
    pc.FilledBox(503, 80 * b, 614, 80 * b + 38, 0);
    pc.Circle(570, 80 * b + 19, 2, 1);
    pc.Paint(570, 80 * b + 19, 1, 1);
    pc.Line(570, 80 * b + 19, 570 + 30 * std::cos(heel), 80 * b + 19 - 15 * std::sin(heel), 1);
    pc.Circle(570, 80 * b + 19, 35, 1, -Positive(1.3 + heel), -Positive(2.8 + heel), 0.5);
  }
  for (int mark = 0; mark < 6; ++mark) {
    pc.Circle(60 + 70 * mark, 100, 4, pass % 2);
    pc.Paint(60 + 70 * mark, 100, 1, 1);
  }
  pc.MoveCursor(25, 48);
  pc.PrintNumber(static_cast<float>(pass));
  pc.PrintFormatted("+##.#", 0.37 * pass);
  if (pass % 7 == 0) pc.PlayMusic("L8O4C.FFD.B...");
  if (pass % 11 == 0) pc.PlayMusic("MsL15O3E....D.G.P10F.B......A.O4D.P10C.F......MnO2L8");
  pc.Tone(500, 5);
  pc.Sound().DropBefore(pc.Sound().End());  // a headless run lets its notes go
}

TEST(RaceAllocations, DrawingTunesAndSoundTakeNothingOnceWarm) {
  testing::ScriptBackend backend;
  VirtualPC pc(backend);
  pc.Sound().SetKeepAll(false);
  pc.SetGraphicsMode();
  for (int pass = 0; pass < 20; ++pass) DrawAPass(pc, pass);
  const long before = News();
  for (int pass = 20; pass < 160; ++pass) DrawAPass(pc, pass);
  EXPECT_EQ(News() - before, 0);
}

// Counts the race passes that took from the heap: from the race clock told at one pass to
// the next, while the race shows.
class AllocationsByPass : public HeadlessBackend {
 public:
  void Shown(const ShowingInfo& info) override {
    const long now = News();
    if (info.screen != Showing::kRace) {
      raceClock_.reset();
      return;
    }
    if (raceClock_ && *raceClock_ != info.raceClock) {
      ++passes;
      if (passes > 2 && now != newsAt_) ++passesThatAllocated;
    }
    raceClock_ = info.raceClock;
    newsAt_ = now;
  }
  int passes = 0;
  int passesThatAllocated = 0;

 private:
  std::optional<int> raceClock_;
  long newsAt_ = 0;
};

// Takes what is written and keeps nothing, as a trace to /dev/null does.
class Discard : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

TEST(RaceAllocations, NoPassAfterTheFirstTakesFromTheHeap) {
  struct Case {
    const char* name;
    int mode, length, difficulty;
    const char* script;  // keys typed in the race
    bool traced;
  };
  const Case cases[] = {
      {"the watch race of the instruction counts", 2, 5, 9, "", false},
      {"the same with its trace written", 2, 5, 9, "", true},
      {"a short race to its finish", 2, 0, 3, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllocationsByPass backend;
    SessionOptions options;
    options.platform.dataDir = KELVANE_DATA_DIR;
    options.answers = GameAnswers{std::string("1"), c.mode, c.length, c.difficulty, true};
    options.maxPasses = 200;
    options.script = ParseKeyScript(c.script);
    Discard discard;
    std::ostream traceOut(&discard);
    if (c.traced) options.trace = &traceOut;
    Session session(backend, std::move(options));
    session.Run();
    EXPECT_GT(backend.passes, 100);
    EXPECT_EQ(backend.passesThatAllocated, 0);
  }
}

}  // namespace
}  // namespace kelvane
