// The web page's side of the game that needs no browser: key-downs turned into the window's
// key texts, answers read from the page's address, the tables the page is built from, and the
// check of a recording opened in the page or brought by a link.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "backends/web/page_tables.h"
#include "backends/web/web_answers.h"
#include "backends/web/web_keys.h"
#include "backends/web/web_replay.h"
#include "host/printable_text.h"
#include "platform/keyboard.h"
#include "screen/key_legend.h"

namespace kelvane {
namespace {

TEST(WebKeys, KeyDownsGiveTheWindowsKeyTexts) {
  struct Case {
    std::string key;
    bool ctrl;
    bool alt;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"m", false, false, "m"},
      {"M", false, false, "M"},
      {";", false, false, ";"},
      {"`", false, false, "`"},
      {" ", false, false, " "},
      {"~", false, false, "~"},
      {"Enter", false, false, keys::kEnter},
      {"Escape", false, false, keys::kEscape},
      {"Backspace", false, false, keys::kBackspace},
      {"Tab", false, false, keys::kTab},
      {"d", true, false, keys::Ctrl('D')},
      {"D", true, false, keys::Ctrl('D')},  // Ctrl+Shift+D
      {"a", true, false, std::string(1, '\x01')},
      {"z", true, false, std::string(1, '\x1a')},
      {"@", true, true, "@"},  // AltGr is Ctrl+Alt: the typed character
      {"m", false, true, "m"},
      {"1", true, false, ""},  // Ctrl with a non-letter is no key
      {"F1", false, false, keys::Function(1)},
      {"F10", false, false, keys::Function(10)},
      {"F11", false, false, ""},  // the browser's own
      {"F12", false, false, ""},
      {"ArrowUp", false, false, keys::Up()},
      {"ArrowLeft", false, false, keys::Left()},
      {"PageDown", false, false, keys::PageDown()},
      {"Delete", false, false, keys::Delete()},
      {"Shift", false, false, ""},
      {"Control", true, false, ""},
      {"Unidentified", false, false, ""},
      {"Dead", false, false, ""},
      {"\xc3\xa9", false, false, ""},  // a character the old machine has no key for
      {"", false, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyOfBrowserKey(c.key, c.ctrl, c.alt), c.text)
        << c.key << " ctrl=" << c.ctrl << " alt=" << c.alt;
  }
}

TEST(WebKeys, EveryKeyOfEveryMapReachesTheGameAsItself) {
  for (const CommandKeys& c : CommandKeyTable()) {
    for (const char k : {c.solo, c.soloAlt, c.left, c.leftAlt, c.right, c.rightAlt}) {
      EXPECT_EQ(KeyOfBrowserKey(std::string(1, k), false, false), std::string(1, k));
    }
  }
  for (const std::string& name : BrowserKeyNames()) {
    EXPECT_FALSE(KeyOfBrowserKey(name, false, false).empty()) << name;
  }
}

using Params = std::vector<std::pair<std::string, std::string>>;

TEST(WebAnswers, TheAddressAnswersTheQuestions) {
  const AddressAnswers a = ReadAddressAnswers({{"seed", "-12.5"},
                                               {"mode", "2"},
                                               {"length", "0"},
                                               {"difficulty", "9"},
                                               {"instructions", "no"}});
  EXPECT_TRUE(a.problems.empty());
  EXPECT_EQ(a.answers.seed, std::optional<std::string>("-12.5"));
  EXPECT_EQ(a.answers.mode, 2);
  EXPECT_EQ(a.answers.length, 0);
  EXPECT_EQ(a.answers.difficulty, 9);
  EXPECT_TRUE(a.answers.noInstructions);
  EXPECT_TRUE(ReadAddressAnswers({}).problems.empty());
}

// A value the command line refuses is refused here too, with one line saying why; its
// question is then asked (the answer stays unset) and the other answers still count.
TEST(WebAnswers, BadValuesAreNamedAndTheirQuestionsAsked) {
  struct Case {
    std::string name;
    std::string value;
    std::string reason;  // part of the problem line
  };
  const std::vector<Case> cases = {
      {"mode", "7", "mode must be 1..3, not 7"},
      {"mode", "0", "mode must be 1..3, not 0"},
      {"mode", "two", "mode needs a whole number, not \"two\""},
      {"length", "", "length needs a whole number"},
      {"length", "10", "length must be 0..9"},
      {"difficulty", "-1", "difficulty must be 0..9"},
      {"difficulty", "5.0", "difficulty needs a whole number"},
      {"seed", "abc", "seed needs a number written out"},
      {"seed", "inf", "seed needs a number written out"},
      {"seed", "", "seed needs a number written out"},
      {"instructions", "yes", "instructions can only be \"no\""},
      {"speed", "2", "no answer of the game"},
  };
  for (const Case& c : cases) {
    const AddressAnswers a = ReadAddressAnswers({{c.name, c.value}, {"length", "3"}});
    ASSERT_EQ(a.problems.size(), 1u) << c.name << "=" << c.value;
    EXPECT_NE(a.problems[0].find(c.reason), std::string::npos) << a.problems[0];
    EXPECT_NE(a.problems[0].find(c.name + "=" + c.value), std::string::npos) << a.problems[0];
    EXPECT_EQ(a.problems[0].find("--help"), std::string::npos) << a.problems[0];
    EXPECT_EQ(a.answers.length, 3);  // the good answer after it counts
    if (c.name == "mode") {
      EXPECT_FALSE(a.answers.mode);
    }
    if (c.name == "seed") {
      EXPECT_FALSE(a.answers.seed);
    }
    if (c.name == "difficulty") {
      EXPECT_FALSE(a.answers.difficulty);
    }
    if (c.name == "instructions") {
      EXPECT_FALSE(a.answers.noInstructions);
    }
  }
}

TEST(WebAnswers, TheLastValueOfANameCounts) {
  EXPECT_EQ(ReadAddressAnswers({{"mode", "9"}, {"mode", "2"}}).answers.mode, 2);
  const AddressAnswers bad = ReadAddressAnswers({{"mode", "2"}, {"mode", "9"}});
  EXPECT_FALSE(bad.answers.mode);
  EXPECT_EQ(bad.problems.size(), 1u);
}

// The address takes exactly the values the command line takes.
TEST(WebAnswers, SameChecksAsTheCommandLine) {
  for (const std::string name : {"seed", "mode", "length", "difficulty"}) {
    for (const std::string value :
         {"0", "1", "3", "9", "10", "-5", "32767", "1e3", "0x1", " 1", "1 ", "+2", "nan", "."}) {
      bool commandLineTakes = true;
      try {
        ParseCommandLine({"--" + name, value});
      } catch (const CommandLineError&) {
        commandLineTakes = false;
      }
      EXPECT_EQ(ReadAddressAnswers({{name, value}}).problems.empty(), commandLineTakes)
          << name << "=" << value;
    }
  }
}

// A value refused gets the same reason from both, whole: the address names the answer as it
// stands (its control characters written out), the command line by its option and with its
// pointer to --help. Control characters of the value are quoted in the reason of both.
TEST(WebAnswers, SameReasonsAsTheCommandLine) {
  struct Case {
    std::string name;
    std::string value;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"mode", "7", "mode must be 1..3, not 7"},
      {"difficulty", "10", "difficulty must be 0..9, not 10"},
      {"length", "x\x1b[2J", "length needs a whole number, not \"x\\x1b[2J\""},
      {"seed", "1\n2",
       "seed needs a number written out (digits, a point, an exponent), not \"1\\x0a2\""},
      {"seed", std::string(256, '9'),
       "seed takes at most 255 characters, as the seed question does"},
  };
  for (const Case& c : cases) {
    const AddressAnswers a = ReadAddressAnswers({{c.name, c.value}});
    ASSERT_EQ(a.problems.size(), 1u) << c.name;
    EXPECT_EQ(a.problems[0], "The address gives " + c.name + "=" + PrintableText(c.value) + ": " +
                                 c.reason + ". The question is asked instead.");
    std::string message;
    try {
      ParseCommandLine({"--" + c.name, c.value});
    } catch (const CommandLineError& error) {
      message = error.what();
    }
    EXPECT_EQ(message, "--" + c.reason + " (see --help)");
  }
}

// The page hands the address's pairs over as lines, each name and value encoded as a URI
// component: every byte of them arrives, a zero byte and a line end too.
TEST(WebAnswers, TheAddressLinesGiveEveryByteOfTheirPairs) {
  struct Case {
    std::string lines;
    Params params;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"seed=5\nmode=2", {{"seed", "5"}, {"mode", "2"}}},
      {"seed=5%00\nmode=2", {{"seed", std::string("5\0", 2)}, {"mode", "2"}}},
      {"seed=1%0A2%3D3", {{"seed", "1\n2=3"}}},
      {"se%00ed=%25%2", {{std::string("se\0ed", 5), "%%2"}}},
      {"mode=%C3%A9\nno-pair\nlength=", {{"mode", "\xc3\xa9"}, {"length", ""}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddressParamsOfLines(c.lines), c.params) << c.lines;
  }
}

// A name or value holding a control character is refused with the banner of any bad answer,
// the character written out so that the banner stays whole; its question is asked and the
// answers after it still count.
TEST(WebAnswers, ControlCharactersAreRefusedAndTheLaterAnswersCount) {
  struct Case {
    std::string line;  // as the page hands it over, before "mode=2" and "length=3"
    std::string given;
  };
  const std::vector<Case> cases = {
      {"seed=5%00", "seed=5\\x00"},
      {"seed=%005", "seed=\\x005"},
      {"seed=5%0A", "seed=5\\x0a"},
      {"seed=5%1B%5B2J", "seed=5\\x1b[2J"},
      {"difficulty=4%7F", "difficulty=4\\x7f"},
      {"instructions=no%00", "instructions=no\\x00"},
      {"see%00d=5", "see\\x00d=5"},
  };
  for (const Case& c : cases) {
    const AddressAnswers a =
        ReadAddressAnswers(AddressParamsOfLines(c.line + "\nmode=2\nlength=3"));
    ASSERT_EQ(a.problems.size(), 1u) << c.line;
    EXPECT_EQ(a.problems[0].rfind("The address gives " + c.given, 0), 0u) << a.problems[0];
    EXPECT_EQ(a.problems[0].find('\0'), std::string::npos) << c.line;
    EXPECT_FALSE(a.answers.seed) << c.line;
    EXPECT_FALSE(a.answers.difficulty) << c.line;
    EXPECT_FALSE(a.answers.noInstructions) << c.line;
    EXPECT_EQ(a.answers.mode, 2) << c.line;
    EXPECT_EQ(a.answers.length, 3) << c.line;
  }
}

TEST(WebPageTables, JsonStringsAreEscaped) {
  EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(JsonString(std::string("\x1b\n", 2)), "\"\\u001b\\u000a\"");
  const std::string json = PageTablesJson();
  // The two-player map of boat 2 holds the characters that need care in JSON and HTML.
  EXPECT_NE(json.find("\"right\":\"`\""), std::string::npos);
  EXPECT_NE(json.find("\"`\":\"` (grave)\""), std::string::npos);
  EXPECT_NE(json.find("\" \":\"Space\""), std::string::npos);
  EXPECT_NE(json.find("\"key\":\"Ctrl+D\""), std::string::npos);
}

// Recordings the page cannot replay: one sentence naming what is wrong, with the place where
// there is one.
struct PageReplayCase {
  const char* name;
  std::string bytes;
  const char* says;  // "" for a recording that plays
};

void PrintTo(const PageReplayCase& c, std::ostream* os) {
  *os << c.name;
}

class PageReplayTest : public ::testing::TestWithParam<PageReplayCase> {};

TEST_P(PageReplayTest, IsCheckedBeforeItPlays) {
  const PageReplayCase& c = GetParam();
  const CheckedReplay checked = CheckPageReplay(c.bytes);
  if (std::string(c.says).empty()) {
    ASSERT_TRUE(checked.replay.has_value()) << checked.problem;
    EXPECT_FALSE(checked.replay->script.empty());
    return;
  }
  EXPECT_FALSE(checked.replay.has_value());
  EXPECT_NE(checked.problem.find(c.says), std::string::npos) << checked.problem;
  EXPECT_EQ(checked.problem.find('\n'), std::string::npos) << checked.problem;
}

const std::string kSaved =
    "{version 0.1.0}\n{clock 08:00:00}\nY5{Enter}\nn200\n{poll 4 11}{end saved 0 1}\n";

INSTANTIATE_TEST_SUITE_P(
    Recordings, PageReplayTest,
    ::testing::Values(
        PageReplayCase{"SavedInMidRace", kSaved, ""},
        PageReplayCase{"WithoutItsVersion", kSaved.substr(16), ""},
        PageReplayCase{"WithWindowsLineEnds", "{clock 08:00:00}\r\nN\r\n{end answered-no 0}\r\n",
                       ""},
        PageReplayCase{"TooBig", std::string(kMostReplayBytes + 1, 'N'), "too big"},
        PageReplayCase{"Binary", std::string("{clock 08:00:00}\nN\0\n", 20),
                       "binary data (byte 0x00 at line 2, column 2)"},
        PageReplayCase{"NotAscii", "{clock 08:00:00}\n\xc3\xa9", "byte 0xC3 at line 2, column 1"},
        PageReplayCase{"Empty", "\n\n", "it is empty"},
        PageReplayCase{"WrongForm", "{clock 08:00:00}\ny1{Entr}\n{end saved 0 1}\n",
                       "line 2, column 3: unknown key name"},
        PageReplayCase{"VersionNotFirst", "N\n{version 0.1.0}{end saved 0 1}\n",
                       "line 2, column 1"},
        PageReplayCase{"CutShort", kSaved.substr(0, kSaved.find("{poll")), "cut short"}),
    [](const ::testing::TestParamInfo<PageReplayCase>& info) { return info.param.name; });

TEST(PageReplay, ARecordingOfAnotherVersionSaysSo) {
  EXPECT_EQ(OtherVersionNote(std::string("0.1.0"), "0.1.0"), "");
  EXPECT_NE(OtherVersionNote(std::string("0.0.9"), "0.1.0").find("recorded by version 0.0.9"),
            std::string::npos);
  EXPECT_NE(OtherVersionNote(std::nullopt, "0.1.0").find("does not say which version"),
            std::string::npos);
}

TEST(WebKeys, KeysDriveAReplayAsInTheWindow) {
  const std::pair<const char*, ReplayAction> cases[] = {
      {" ", ReplayAction::kTogglePause}, {"ArrowRight", ReplayAction::kStep},
      {"+", ReplayAction::kFaster},      {"-", ReplayAction::kSlower},
      {"Escape", ReplayAction::kQuit},   {"=", ReplayAction::kNone},
      {"a", ReplayAction::kNone},        {"ArrowLeft", ReplayAction::kNone},
  };
  for (const auto& [key, action] : cases) EXPECT_EQ(ReplayActionOfBrowserKey(key), action) << key;
}

}  // namespace
}  // namespace kelvane
