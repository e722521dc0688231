// The headless backend: key scripts, how their keys reach the game, and the virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "flow/race_loop.h"
#include "input/key_script.h"
#include "input/scripted_input.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "platform/virtual_pc.h"
#include "screen/game.h"

namespace kelvane {
namespace {

using Keys = std::vector<std::string>;

struct ParseCase {
  std::string script;
  std::vector<KeySegment> segments;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.script);
}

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
        ParseCase{"{pass 0}{wait}", {KeySegment{}, KeySegment{0, {}}, KeySegment{}}},
        // A {wait} that adds nothing to the script adds no segment.
        ParseCase{"{wait}{wait}N{wait}{wait}", {KeySegment{std::nullopt, Keys{"N"}}, KeySegment{}}},
        // A look at the keyboard buffer within a pass.
        ParseCase{
            "{poll -20 3}T{Ctrl-D}{poll 4 1}<",
            {KeySegment{}, KeySegment{-20, Keys{"T", "\x04"}, 3}, KeySegment{4, Keys{"<"}, 1}}},
        // The time of day and looks without a key belong to keys typed on request.
        ParseCase{"{clock 10:20:30}N", {KeySegment{std::nullopt, Keys{"N"}, std::nullopt, 37230}}},
        ParseCase{"Y{skip 2}{skip 1}n{clock 23:59:59}{wait}{skip 4}",
                  {KeySegment{std::nullopt, Keys{"Y"}},
                   KeySegment{std::nullopt, Keys{"n"}, std::nullopt, std::nullopt, 3},
                   KeySegment{std::nullopt, {}, std::nullopt, 86399},
                   KeySegment{std::nullopt, {}, std::nullopt, std::nullopt, 4}}}));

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
                                           "{pass 3.5}", "{Ctrl-1}", "{F11}", "{wait 2}",
                                           "{poll 3}", "{poll 3 0}", "{poll x 1}", "{clock}",
                                           "{clock 24:00:00}", "{clock 1:02:03}",
                                           "{clock 10:60:00}", "{clock 10:20:30x}", "{skip 0}",
                                           "{skip -1}", "{skip x}"));

// Held keys are typed at their pass or their look; a time of day or a look without a key
// among them would have no moment to happen.
TEST(KeyScriptError, RefusesDirectivesAmongHeldKeys) {
  for (const std::string token : {"{clock 10:00:00}", "{skip 2}"}) {
    for (const std::string held : {"{pass 3}T", "{poll 3 2}T", "{pass 3}"}) {
      try {
        ParseKeyScript("N" + held + token + "T");
        ADD_FAILURE() << "accepted " << token << " after " << held;
      } catch (const KeyScriptError& error) {
        EXPECT_NE(std::string(error.what()).find(token), std::string::npos) << error.what();
      }
    }
  }
}

// Segments given as values are held packed and come out as they went in, whatever they hold.
TEST(KeySegments, EverySegmentComesOutAsItWentIn) {
  const std::vector<KeySegment> given = {
      KeySegment{std::nullopt, Keys{"N", std::string(1, '\0'), "ab"}, std::nullopt, 3600, 2},
      KeySegment{-20, Keys{keys::Up(), std::string(300, 'x')}, 7, 60, 1,
                 RecordingEnd{ExitReason::kSignal, 143, 2}},
      KeySegment{},
      KeySegment{5, {}, std::nullopt, std::nullopt, 0, RecordingEnd{}},
      KeySegment{std::nullopt, Keys{""}, std::nullopt, std::nullopt, 0,
                 RecordingEnd{ExitReason::kClockLimit, 3, std::nullopt}},
  };
  const KeySegments held(given);
  ASSERT_EQ(held.size(), given.size());
  for (std::size_t i = 0; i < given.size(); ++i) EXPECT_EQ(held[i], given[i]) << i;
  EXPECT_EQ(static_cast<std::vector<KeySegment>>(held), given);
  KeySegments oneByOne;
  for (const KeySegment& segment : given) oneByOne.push_back(segment);
  EXPECT_EQ(oneByOne, held);
  std::size_t seen = 0;
  for (const KeySegment& segment : held) EXPECT_EQ(segment, given[seen++]);
  EXPECT_EQ(seen, given.size());
}

// Keys typed on request come next while keys held for a race come after them, and no time of
// day between says that another game begins first: the race under way would have taken them.
TEST(KeyScript, TypedKeysBeforeRaceKeysOfTheSameGame) {
  struct Case {
    const char* script;  // its first key is taken before the look
    bool before;
  };
  const Case cases[] = {
      {"Npoll -13 2}M{poll -12 2}J", true},
      {"N{wait}ab{pass 5}c", true},
      {"N{pass 4}x{wait}ab{wait}{skip 3}cd{pass 5}c", false},  // race keys come first
      {"Nab{clock 10:00:00}n2{pass 5}c", false},
      {"N{clock 10:00:00}ab{pass 5}c", false},
      {"Nab", false},
      {"N{skip 3}{pass 5}c", false},
      {"N", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    KeyScript script(ParseKeyScript(c.script));
    ASSERT_EQ(script.NextTypedKey(), "N");
    EXPECT_EQ(script.TypedKeysBeforeRaceKeys(), c.before);
    EXPECT_EQ(script.TypedKeysBeforeRaceKeys(), c.before) << "looked at again";
  }
}

TEST(KeyScript, TypesHeldKeysJustBeforeTheirLookAndDropsLateOnes) {
  KeyScript script(ParseKeyScript("{poll 5 2}a{poll 5 4}bc{pass 5}x{poll 6 1}d{poll 7 3}e"));
  KeyBuffer buffer;
  script.PassBegun(5, buffer);
  EXPECT_TRUE(buffer.Empty());
  script.PollReached(5, 1, buffer);
  EXPECT_TRUE(buffer.Empty());
  script.PollReached(5, 2, buffer);
  EXPECT_EQ(buffer.Pop(), "a");
  script.PollReached(5, 3, buffer);
  EXPECT_TRUE(buffer.Empty());
  script.PollReached(5, 4, buffer);
  EXPECT_EQ(buffer.Pop(), "b");
  EXPECT_EQ(buffer.Pop(), "c");
  // {pass 5} came after its pass had begun, and pass 6 is never polled: both are dropped.
  script.PassBegun(7, buffer);
  script.PollReached(7, 3, buffer);
  EXPECT_EQ(buffer.Pop(), "e");
  EXPECT_TRUE(buffer.Empty());
}

TEST(KeyScript, TimeOfDayAndLooksWithoutAKeyComeWhereTheScriptPutsThem) {
  KeyScript script(ParseKeyScript("{clock 08:00:00}{skip 2}Y{clock 09:30:00}N{skip 5}n"));
  EXPECT_EQ(script.TakeClock(), 8 * 3600);
  EXPECT_EQ(script.TakeClock(), std::nullopt);
  EXPECT_TRUE(script.TakeSkip());
  EXPECT_TRUE(script.TakeSkip());
  EXPECT_FALSE(script.TakeSkip());
  EXPECT_EQ(script.TakeClock(), std::nullopt);  // "Y" comes before the next time of day
  EXPECT_EQ(script.NextTypedKey(), "Y");
  EXPECT_EQ(script.TakeClock(), 9 * 3600 + 30 * 60);
  EXPECT_EQ(script.NextTypedKey(), "N");
  EXPECT_TRUE(script.TakeSkip());
  // A read that waits passes over the looks without a key still left.
  EXPECT_EQ(script.NextTypedKey(), "n");
  EXPECT_FALSE(script.TakeSkip());
  EXPECT_EQ(script.NextTypedKey(), std::nullopt);
}

TEST(HeadlessClock, StartsAtTheDocumentedTimeOfDayOrTheScriptsAndRunsOnVirtualTime) {
  HeadlessBackend plain;
  EXPECT_EQ(plain.SecondsOfDay(), kDefaultStartOfDay);
  plain.Sleep(75.5);
  EXPECT_EQ(plain.SecondsOfDay(), kDefaultStartOfDay + 75);

  HeadlessBackend behind;
  ScriptedInput late(behind, ParseKeyScript("{clock 23:59:30}N"));
  late.Sleep(10);
  EXPECT_EQ(late.SecondsOfDay(), 23 * 3600 + 59 * 60 + 30);  // set when first read
  late.Sleep(40);
  EXPECT_EQ(late.SecondsOfDay(), 10);  // past midnight
}

TEST(KeyNames, EveryKeyABackendDeliversIsWrittenSoThatItReadsBack) {
  Keys all = {"{", "}", "a", " ", "~", keys::kEnter, keys::kEscape, keys::kBackspace, keys::kTab};
  for (char c = 'A'; c <= 'Z'; ++c) all.push_back(keys::Ctrl(c));
  for (int n = 1; n <= 10; ++n) all.push_back(keys::Function(n));
  for (const std::string& key :
       {keys::Up(), keys::Down(), keys::Left(), keys::Right(), keys::Home(), keys::End(),
        keys::PageUp(), keys::PageDown(), keys::Insert(), keys::Delete()}) {
    all.push_back(key);
  }
  std::string script;
  for (const std::string& key : all) {
    const std::optional<std::string> text = ScriptTextOfKey(key);
    ASSERT_TRUE(text) << "no name for a key of " << key.size() << " characters";
    script += *text;
  }
  EXPECT_EQ(ParseKeyScript(script), (std::vector<KeySegment>{KeySegment{std::nullopt, all}}));
  EXPECT_EQ(ScriptTextOfKey(std::string(1, '\x1c')), std::nullopt);
}

TEST(KeyScriptErrorTest, UnterminatedNameIsAnError) {
  EXPECT_THROW(ParseKeyScript("ab{Enter"), KeyScriptError);
}

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int k = 0; k < times; ++k) all += text;
  return all;
}

// A script refused says where, and quotes no more of it than a short line holds, however long
// the script is.
TEST(KeyScriptErrorTest, NamesThePlaceAndQuotesLittle) {
  struct Case {
    std::string name;
    std::string script;
    std::string message;
  };
  const std::string megabytes(5 << 20, 'x');
  const std::vector<Case> cases = {
      // Looks without a key in a row add up past what an int counts.
      {"skips past the count", Repeated("{skip 1000000}", 2148),
       "more looks without a key in a row than can be counted (2147483647) at line 1, column "
       "30059 in key script: {skip 1000000}"},
      {"skips past the count, a line each", "N\n" + Repeated("{skip 1000000}\n", 2148),
       "more looks without a key in a row than can be counted (2147483647) at line 2149, column 1 "
       "in key script: {skip 1000000}"},
      {"a skip past the count after the most", Repeated("{skip 1000000}", 2147) + "{skip 483648}",
       "more looks without a key in a row than can be counted (2147483647) at line 1, column "
       "30059 in key script: {skip 483648}"},
      {"an unclosed name before megabytes", "ab\ncd{Enter" + megabytes,
       "unterminated key name at line 2, column 3 in key script: {Enter" + std::string(34, 'x') +
           "..."},
      {"an unclosed name before a line end", "ab{Ente\nr",
       "unterminated key name at line 1, column 3 in key script: {Ente..."},
      {"an unclosed name, short", "ab{Ente",
       "unterminated key name at line 1, column 3 in key script: {Ente"},
      {"a name of megabytes", "ab{" + megabytes + "}",
       "unknown key name in key script: {" + std::string(39, 'x') + "..."},
      // Passes and looks are never added up: a number an int cannot hold is refused as it stands.
      {"a pass past an int", "N{pass 2147483648}",
       "bad race pass in key script: {pass 2147483648}"},
      {"a look past an int", "N{poll 1 2147483648}",
       "bad race pass and poll in key script: {poll 1 2147483648}"},
  };
  for (const Case& c : cases) {
    try {
      ParseKeyScript(c.script);
      ADD_FAILURE() << "accepted " << c.name;
    } catch (const KeyScriptError& error) {
      // Cut for the report only: the message of a fault could be megabytes long.
      EXPECT_EQ(std::string(error.what()).substr(0, 200), c.message) << c.name;
    }
  }
}

// Up to the most an int counts, looks without a key in a row are taken, however written.
TEST(KeyScript, TakesLooksWithoutAKeyUpToTheMostThatCanBeCounted) {
  const std::vector<KeySegment> segments =
      ParseKeyScript(Repeated("{skip 1000000}", 2147) + "{skip 483647}N");
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].skip, 2147483647);
  EXPECT_EQ(segments[0].keys, Keys{"N"});
}

// A virtual PC on a headless backend with the given script in front of it.
struct Headless {
  explicit Headless(const std::string& script)
      : input(backend, ParseKeyScript(script)), pc(input) {}
  HeadlessBackend backend;
  ScriptedInput input;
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
  h.pc.SetKeyPolling(true);
  EXPECT_EQ(h.pc.ReadKey(), "");
  h.pc.SetKeyPolling(false);
  EXPECT_EQ(h.pc.WaitKeys(2), "ab");
}

TEST(HeadlessKeysTest, HeldSectionsAreTypedAllAtOnceAtTheirPass) {
  Headless h("{pass -20}TT{pass -18}x{pass -17}{Ctrl-D}{wait}N");
  h.pc.SetKeyPolling(true);
  h.input.RacePassBegun(-21);
  EXPECT_EQ(h.Buffered(), "");
  h.input.RacePassBegun(-20);
  EXPECT_EQ(h.Buffered(), "T|T|");
  // The pass at -18 never comes (a clock that jumps): its keys are dropped, not typed later.
  h.input.RacePassBegun(-17);
  EXPECT_EQ(h.Buffered(), "\x04|");
  h.pc.SetKeyPolling(false);
  EXPECT_EQ(h.pc.WaitKeys(1), "N");
}

TEST(HeadlessKeysTest, EmptyPlainSectionsBetweenHeldOnesAreSkipped) {
  Headless h("{pass 1}a{wait}{pass 2}b");
  h.pc.SetKeyPolling(true);
  h.input.RacePassBegun(1);
  h.input.RacePassBegun(2);
  EXPECT_EQ(h.Buffered(), "a|b|");
}

TEST(HeadlessKeysTest, RaceEndDropsSectionsWhosePassNeverCame) {
  Headless h("{pass 5}a{pass 9}b{wait}Y");
  h.pc.SetKeyPolling(true);
  h.input.RacePassBegun(1);
  h.pc.SetKeyPolling(false);
  h.input.RaceEnded(Game(h.pc));
  EXPECT_EQ(h.Buffered(), "");
  EXPECT_EQ(h.pc.WaitKeys(1), "Y");
}

TEST(HeadlessKeysTest, MaxPassesEndsAfterReleasingThatPassesKeys) {
  Headless h("{pass 4}a");
  Game game(h.pc);
  game.watcher = &h.input;
  game.maxPasses = 4;
  h.pc.SetKeyPolling(true);
  game.st.raceClock = 3;
  BeginRacePass(game);
  game.st.raceClock = 4;
  try {
    BeginRacePass(game);
    FAIL() << "--max-passes did not end the run";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.status, 3);
  }
  EXPECT_EQ(h.Buffered(), "a|");
}

// A replay whose next key, typed on request, stands before keys held for the race under way
// ends at the race's first look that finds it there, saying where.
TEST(HeadlessKeysTest, AReplaysKeyFoundUnstampedInARaceEndsIt) {
  struct Case {
    const char* recording;
    bool ends;
  };
  const Case cases[] = {
      {"N\npoll 3 1}c\n{poll 3 1}d", true},                // the stamp of "c" cut
      {"N\nxn\n{clock 10:00:00}\nN\n{poll 3 1}d", false},  // the keys after this race
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recording);
    HeadlessBackend backend;
    ScriptedInput input(backend, ParseKeyScript(c.recording), true);
    VirtualPC pc(input);
    EXPECT_EQ(pc.WaitKeys(1), "N");
    pc.SetKeyPolling(true);
    input.RacePassBegun(1);
    try {
      EXPECT_EQ(pc.ReadKey(), "");
      EXPECT_FALSE(c.ends) << "the race looked on";
    } catch (const ProgramExit& exit) {
      EXPECT_TRUE(c.ends);
      EXPECT_EQ(exit.status, 1);
      EXPECT_EQ(exit.reason, ExitReason::kCutShort);
    }
    EXPECT_EQ(input.FoundUnstamped(), c.ends);
    if (c.ends) {
      EXPECT_EQ(input.CutPlace(), "in race pass 1, at look 1");
    }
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
