// A key script of the largest size a run takes (16 MiB) is held in memory in proportion to its
// size, a few bytes a key, whatever it holds: parsed, typed into the keyboard buffer, and
// checked as a recording. Every allocation of this test program is counted to see it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "input/key_script.h"
#include "input/replay_check.h"
#include "platform/keyboard.h"

namespace {

// The bytes allocated and not yet freed, and the most there have been since the last reset.
std::size_t live = 0;
std::size_t peak = 0;

// Every block carries its size just before it, in a header that keeps the block aligned.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  live += size;
  if (live > peak) peak = live;
  return static_cast<char*>(block) + kHeader;
}

void Free(void* p) noexcept {
  if (p == nullptr) return;
  void* block = static_cast<char*>(p) - kHeader;
  live -= *static_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Free(p);
}
void operator delete[](void* p) noexcept {
  Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Free(p);
}

namespace kelvane {
namespace {

constexpr std::size_t kLargestScript = 16 * 1024 * 1024;

// `unit` over and over after `head`, to the largest size a run takes.
std::string Repeated(const std::string& head, const std::string& unit) {
  std::string text = head;
  text.reserve(kLargestScript);
  while (text.size() + unit.size() <= kLargestScript) text += unit;
  return text;
}

struct Held {
  std::size_t peak = 0;  // the most held while it ran
  std::size_t kept = 0;  // held when it was done
};

// The memory `work` takes, beyond what was held before it.
Held Measure(const std::function<void()>& work) {
  const std::size_t before = live;
  peak = live;
  work();
  return {peak - before, live - before};
}

struct ScriptCase {
  const char* name;
  std::string head;
  std::string unit;
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
  *os << c.name;
}

const ScriptCase kScripts[] = {
    {"PlainKeys", "N", "a"},           {"NamedKeys", "N", "{Enter}{F10}"},
    {"Waits", "N", "{wait}"},          {"RacePasses", "N", "{pass 1}"},
    {"RaceLooks", "N", "{poll 1 1}J"}, {"TimesOfDay", "N", "{clock 12:00:00}"},
    {"HeldKeys", "N{pass -15}", "J"},
};

class ScriptMemoryTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptMemoryTest, ALargestScriptIsHeldInAFewBytesForEachOfItsOwn) {
  const std::string text = Repeated(GetParam().head, GetParam().unit);
  decltype(ParseKeyScript("")) segments;
  const Held parsed = Measure([&] { segments = ParseKeyScript(text); });
  EXPECT_LE(parsed.kept, 6 * text.size()) << "held once parsed";
  EXPECT_LE(parsed.peak, 9 * text.size()) << "held while it was parsed";

  // All its keys typed at once for their race pass, or one at a time on request.
  KeyBuffer buffer;
  std::size_t typed = 0;
  const Held consumed = Measure([&] {
    KeyScript script(std::move(segments));
    while (script.NextTypedKey()) ++typed;
    script.PassBegun(-15, buffer);
    while (script.NextTypedKey()) ++typed;
    typed += buffer.Size();
  });
  EXPECT_GT(typed, 0u);
  EXPECT_LE(consumed.peak, 6 * text.size()) << "held while its keys were typed";
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptMemoryTest, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) {
                           return std::string(info.param.name);
                         });

// A recording of the largest size, checked and then followed key by key as a replay reads it.
TEST(ScriptMemory, ALargestRecordingIsCheckedInAFewBytesAKey) {
  const std::string text = Repeated("{clock 12:00:00}\nN", "a");
  decltype(CheckRecording("")) keys;
  const Held checked = Measure([&] { keys = CheckRecording(text); });
  ASSERT_EQ(keys.size(), text.size() - 17);
  EXPECT_LE(checked.kept, 6 * text.size());
  EXPECT_LE(checked.peak, 9 * text.size());
  const Held followed = Measure([&] {
    ReplayCheck check(std::move(keys));
    check.KeyRead("N");
    for (std::size_t i = 18; i < text.size(); ++i) check.KeyRead("a");
    EXPECT_EQ(check.Unread(), std::nullopt);
  });
  EXPECT_LE(followed.peak, 4 * text.size());
}

}  // namespace
}  // namespace kelvane
