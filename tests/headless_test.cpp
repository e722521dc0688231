// The headless backend: key scripts, how their keys reach the game, and the virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "backends/headless/key_script.h"
#include "screen/platform/keyboard.h"
#include "screen/platform/virtual_pc.h"

namespace kelvane {
namespace {

using Keys = std::vector<std::string>;

struct ParseCase {
  std::string script;
  std::vector<KeySegment> segments;
};

class KeyScriptParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(KeyScriptParseTest, SplitsIntoKeysAndSegments) {
  EXPECT_EQ(ParseKeyScript(GetParam().script), GetParam().segments);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScriptParseTest,
    ::testing::Values(
        ParseCase{"", {KeySegment{}}},
        ParseCase{"Y1 a", {KeySegment{std::nullopt, Keys{"Y", "1", " ", "a"}}}},
        ParseCase{"12{Enter}", {KeySegment{std::nullopt, Keys{"1", "2", "\r"}}}},
        ParseCase{"{{x}", {KeySegment{std::nullopt, Keys{"{", "x", "}"}}}},
        ParseCase{"{Ctrl-D}{Esc}{Bksp}{Tab}",
                  {KeySegment{std::nullopt, Keys{"\x04", "\x1b", "\b", "\t"}}}},
        ParseCase{"{F1}{Up}{Del}",
                  {KeySegment{std::nullopt, Keys{keys::Function(1), keys::Up(), keys::Delete()}}}},
        // Line ends only lay a script file out.
        ParseCase{"a\nb\r\n", {KeySegment{std::nullopt, Keys{"a", "b"}}}},
        ParseCase{"N{pass -20}TT{pass 3}{Ctrl-D}{wait}Y",
                  {KeySegment{std::nullopt, Keys{"N"}}, KeySegment{-20, Keys{"T", "T"}},
                   KeySegment{3, Keys{"\x04"}}, KeySegment{std::nullopt, Keys{"Y"}}}},
        ParseCase{"{pass 0}{wait}", {KeySegment{}, KeySegment{0, {}}, KeySegment{}}}));

class KeyScriptErrorTest : public ::testing::TestWithParam<std::string> {};

TEST_P(KeyScriptErrorTest, NamesTheBadToken) {
  try {
    ParseKeyScript("ab" + GetParam() + "cd");
    FAIL() << "accepted " << GetParam();
  } catch (const KeyScriptError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam()), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(BadTokens, KeyScriptErrorTest,
                         ::testing::Values("{Foo}", "{enter}", "{}", "{pass}", "{pass x}",
                                           "{pass 3.5}", "{Ctrl-1}", "{F11}", "{wait 2}"));

TEST(KeyScriptErrorTest, UnterminatedNameIsAnError) {
  EXPECT_THROW(ParseKeyScript("ab{Enter"), KeyScriptError);
}

// A virtual PC on a headless backend running the given script.
struct Headless {
  explicit Headless(const std::string& script) : backend(ParseKeyScript(script)), pc(backend) {}
  HeadlessBackend backend;
  VirtualPC pc;

  std::string Buffered() {
    std::string all;
    while (!pc.Keys().Empty()) all += pc.Keys().Pop() + "|";
    return all;
  }
};

TEST(HeadlessKeysTest, TypesOneKeyPerRequestThenEndsTheRun) {
  Headless h("ab{Enter}");
  EXPECT_EQ(h.pc.WaitKeys(1), "a");
  EXPECT_TRUE(h.pc.Keys().Empty()) << "typed more than was asked for";
  EXPECT_EQ(h.pc.ReadKey(), "b");  // a read outside a race takes script keys too
  EXPECT_EQ(h.pc.WaitKeys(1), "\r");
  try {
    h.pc.WaitKeys(1);
    FAIL() << "a used-up script must end the run";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.status, 0);
  }
}

TEST(HeadlessKeysTest, FlushNeverThrowsAwayKeysStillToCome) {
  Headless h("abc");
  EXPECT_EQ(h.pc.WaitKeys(1), "a");
  h.pc.FlushKeyboardBuffer();
  EXPECT_EQ(h.pc.WaitKeys(2), "bc");
}

TEST(HeadlessKeysTest, HeldKeysAreNotTypedOnRequest) {
  Headless h("a{pass 3}b");
  EXPECT_EQ(h.pc.WaitKeys(1), "a");
  EXPECT_THROW(h.pc.WaitKeys(1), ProgramExit);
}

TEST(HeadlessKeysTest, RacePollingTakesNoScriptKeys) {
  Headless h("ab");
  h.pc.SetRaceActive(true);
  EXPECT_EQ(h.pc.ReadKey(), "");
  h.pc.SetRaceActive(false);
  EXPECT_EQ(h.pc.WaitKeys(2), "ab");
}

TEST(HeadlessKeysTest, HeldSectionsAreTypedAllAtOnceAtTheirPass) {
  Headless h("{pass -20}TT{pass -18}x{pass -17}{Ctrl-D}{wait}N");
  h.pc.SetRaceActive(true);
  h.pc.BeginRacePass(-21);
  EXPECT_EQ(h.Buffered(), "");
  h.pc.BeginRacePass(-20);
  EXPECT_EQ(h.Buffered(), "T|T|");
  // The pass at -18 never comes (a clock that jumps): its keys are dropped, not typed later.
  h.pc.BeginRacePass(-17);
  EXPECT_EQ(h.Buffered(), "\x04|");
  h.pc.SetRaceActive(false);
  EXPECT_EQ(h.pc.WaitKeys(1), "N");
}

TEST(HeadlessKeysTest, EmptyPlainSectionsBetweenHeldOnesAreSkipped) {
  Headless h("{pass 1}a{wait}{pass 2}b");
  h.pc.SetRaceActive(true);
  h.pc.BeginRacePass(1);
  h.pc.BeginRacePass(2);
  EXPECT_EQ(h.Buffered(), "a|b|");
}

TEST(HeadlessKeysTest, RaceEndDropsSectionsWhosePassNeverCame) {
  Headless h("{pass 5}a{pass 9}b{wait}Y");
  h.pc.SetRaceActive(true);
  h.pc.BeginRacePass(1);
  h.pc.SetRaceActive(false);
  EXPECT_EQ(h.Buffered(), "");
  EXPECT_EQ(h.pc.WaitKeys(1), "Y");
}

TEST(HeadlessKeysTest, MaxPassesEndsAfterReleasingThatPassesKeys) {
  HeadlessBackend backend(ParseKeyScript("{pass 4}a"));
  PlatformOptions options;
  options.maxPasses = 4;
  VirtualPC pc(backend, options);
  pc.SetRaceActive(true);
  pc.BeginRacePass(3);
  try {
    pc.BeginRacePass(4);
    FAIL() << "--max-passes did not end the run";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.status, 3);
  }
}

TEST(HeadlessClockTest, TimePassesVirtuallyWithoutSleeping) {
  Headless h("");
  const auto start = std::chrono::steady_clock::now();
  h.pc.Pause(3600);
  h.pc.BusyWait(20000);  // 50 microseconds a count
  h.pc.Pause(-5);        // no time runs backwards
  const double real =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_NEAR(h.backend.Now(), 3601.0, 1e-9);
  EXPECT_LT(real, 0.5);
}

}  // namespace
}  // namespace kelvane
