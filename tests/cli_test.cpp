// The program as users and scripts run it: command-line errors, --help, headless runs and
// the dumps they leave behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/temp_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#define KELVANE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVANE_UNDER_ASAN 1
#endif
#endif

namespace kelvane {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each test works in a directory of its own.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = testing::MakeTempFolder("kelvane_cli_" + std::string(info->test_suite_name()) + "_" +
                                   info->name());
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Runs the program with `args` (already quoted for the shell) in the test's directory,
  // after `prefix` (such as an env command).
  Outcome Kelvane(const std::string& args, const std::string& prefix = "") {
    const std::string command = "cd '" + dir_.string() + "' && " + prefix +
                                " '" KELVANE_BINARY "' " + args + " >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    Outcome run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadAll(dir_ / "stdout.txt");
    run.err = ReadAll(dir_ / "stderr.txt");
    return run;
  }

  fs::path dir_;
};

struct BadLine {
  std::string args;
  std::string named;  // what the message must name
};
void PrintTo(const BadLine& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.args);
}

class BadCommandLineTest : public CliTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadCommandLineTest, PrintsOneLineAndExitsWithTwo) {
  const Outcome run = Kelvane("--headless " + GetParam().args);
  EXPECT_EQ(run.status, 2);
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_EQ(lines[0].rfind("kelvane: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().named), std::string::npos) << lines[0];
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadCommandLineTest,
    ::testing::Values(BadLine{"--colour", "--colour"}, BadLine{"extra", "extra"},
                      BadLine{"--mode", "--mode"}, BadLine{"--mode 0", "--mode"},
                      BadLine{"--mode 4", "--mode"}, BadLine{"--length 10", "--length"},
                      BadLine{"--length -1", "--length"}, BadLine{"--difficulty x", "--difficulty"},
                      BadLine{"--difficulty 5x", "--difficulty"}, BadLine{"--seed abc", "--seed"},
                      BadLine{"--max-passes", "--max-passes"},
                      BadLine{"--max-passes 1.5", "--max-passes"}, BadLine{"--speed 0", "--speed"},
                      BadLine{"--speed fast", "--speed"}, BadLine{"--trace", "--trace"},
                      BadLine{"--keys no-such-script.txt", "no-such-script.txt"},
                      BadLine{"--type 'Y{Entr}'", "{Entr}"}, BadLine{"--type '{pass}'", "{pass}"},
                      BadLine{"--guide-dump", "--guide-dump"},
                      BadLine{"--text-dump o.txt --guide-dump ./o.txt", "--guide-dump"},
                      // Control characters of an argument are quoted, never sent as they are.
                      BadLine{"\"$(printf 'bad\\nline')\"", "\"bad\\x0aline\""},
                      BadLine{"--type \"$(printf '{Esc\\033[2J}')\"", "{Esc\\x1b[2J}"}));

TEST_F(CliTest, HelpListsTheOptionsAndExitsWithZero) {
  const Outcome run = Kelvane("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* option : {"--headless",   "--keys",   "--type",       "--seed",
                             "--mode",       "--length", "--difficulty", "--no-instructions",
                             "--max-passes", "--trace",  "--screenshot", "--text-dump",
                             "--guide-dump", "--wav",    "--data",       "--speed",
                             "--record",     "{poll",    "{clock",       "{skip",
                             "12:00:00",     "--help",   "F12"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

#ifdef KELVANE_HAVE_WINDOW
TEST_F(CliTest, WindowWithoutADisplayFailsWithOneClearLine) {
  const Outcome run =
      Kelvane("--no-instructions", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "kelvane: no display available; run with --headless for a run without a window\n");
}

// A copy of the program with no window module beside it still runs headless, and asked for
// a window says in one line what is missing.
TEST_F(CliTest, WithoutTheWindowModuleHeadlessStillRunsAndAWindowIsRefused) {
  fs::create_directories(dir_ / "alone");
  fs::copy_file(KELVANE_BINARY, dir_ / "alone" / "kelvane");
  auto run = [&](const std::string& args) {
    const std::string command = "cd '" + dir_.string() + "' && env -u DISPLAY ./alone/kelvane " +
                                args + " >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.err = ReadAll(dir_ / "stderr.txt");
    return outcome;
  };
  // A copy away from the build folder is told where the data is.
  const Outcome headless = run("--headless --data '" KELVANE_DATA_DIR
                               "' --seed 1 --mode 2 --length 0 --no-instructions");
  EXPECT_EQ(headless.status, 0) << headless.err;
  EXPECT_EQ(headless.err, "");

  const Outcome window = run("--no-instructions");
  EXPECT_EQ(window.status, 1);
  const std::vector<std::string> lines = Lines(window.err);
  ASSERT_EQ(lines.size(), 1u) << window.err;
  EXPECT_NE(lines[0].find("no window module"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("kelvane-window.so"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("--headless"), std::string::npos) << lines[0];
}
#endif

struct CurrentFolderCase {
  std::string name;
  std::string args;
  std::string planted;  // a file of that name in the current folder, which must not be used
  std::string planting;
  std::string said;  // what the one line says when nothing is found
};

void PrintTo(const CurrentFolderCase& c, std::ostream* os) {
  *os << c.name;
}

class CurrentFolderTest : public CliTest,
                          public ::testing::WithParamInterface<CurrentFolderCase> {};

// The chart program and the window module come from beside the program or from where they
// were installed, never from the current folder, even when the program cannot tell where it
// is itself: here /proc is hidden from it (a mount namespace of its own, which needs root).
TEST_P(CurrentFolderTest, NeverRunsOrLoadsWhatLiesThere) {
  const CurrentFolderCase& c = GetParam();
#ifdef KELVANE_UNDER_ASAN
  GTEST_SKIP() << "the address sanitizer cannot run without /proc";
#endif
  if (std::system("unshare --mount true 2>/dev/null") != 0) {
    GTEST_SKIP() << "cannot make a mount namespace here";
  }
  {
    std::ofstream planted(dir_ / c.planted);
    planted << c.planting;
  }
  fs::permissions(dir_ / c.planted, fs::perms::owner_all);
  const Outcome run =
      Kelvane(c.args, "unshare --mount sh -c 'mount -t tmpfs none /proc && exec \"$0\" \"$@\"'");
  EXPECT_FALSE(fs::exists(dir_ / "ran")) << "ran ./" << c.planted;
  if (run.status != 0) {  // an installed copy may be found; else one line says none was
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find(dir_.string()), std::string::npos) << lines[0];
  }
}

std::vector<CurrentFolderCase> CurrentFolderCases() {
  std::vector<CurrentFolderCase> cases = {
      {"chart",
       "--headless --data '" KELVANE_DATA_DIR
       "' --seed 2 --mode 2 --length 0 --difficulty 9 --no-instructions --type ' ' --chart c.png",
       "kelvane-chart", "#!/bin/sh\ntouch ran\n", "kelvane-chart"},
  };
#ifdef KELVANE_HAVE_WINDOW
  cases.push_back(
      {"window", "--no-instructions", "kelvane-window.so", "not a module\n", "no window module"});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Programs, CurrentFolderTest, ::testing::ValuesIn(CurrentFolderCases()),
                         [](const ::testing::TestParamInfo<CurrentFolderCase>& info) {
                           return info.param.name;
                         });

// The game is not begun without its data: the dumps of a game that never was are not made.
TEST_F(CliTest, MissingDataEndsWithOneAndNamesTheFileMakingNoDump) {
  const Outcome run = Kelvane("--headless --data nowhere --text-dump t.txt");
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_EQ(lines[0].rfind("kelvane: ASCS11.GRP: file not found; looked in nowhere", 0), 0u)
      << lines[0];
  EXPECT_FALSE(fs::exists(dir_ / "t.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "t.txt.part"));
}

TEST_F(CliTest, UsedUpScriptEndsWithZeroAndWritesEveryDump) {
  const Outcome run =
      Kelvane("--headless --type N --screenshot s.png --text-dump t.txt --wav s.wav");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  const std::vector<std::string> rows = Lines(ReadAll(dir_ / "t.txt"));
  EXPECT_EQ(rows.size(), 25u);
  for (const std::string& row : rows) {
    EXPECT_LE(row.size(), 80u);
    if (!row.empty()) {
      EXPECT_NE(row.back(), ' ') << "trailing blanks kept: \"" << row << "\"";
    }
  }

  // A PNG signature and an IHDR of 640x200, 8-bit RGB.
  const std::string png = ReadAll(dir_ / "s.png");
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto word = [&](std::size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(word(16), 640u);
  EXPECT_EQ(word(20), 200u);
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 2);

  EXPECT_EQ(ReadAll(dir_ / "s.wav").substr(0, 4), "RIFF");
}

class UnwritableOutputTest : public CliTest, public ::testing::WithParamInterface<std::string> {};

// An output in a folder that is not there is a bad command line, said with its reason.
TEST_P(UnwritableOutputTest, IsReportedByNameWithStatusTwo) {
  const Outcome run = Kelvane("--headless " + GetParam() + " no-such-dir/out");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kelvane: " + GetParam() + ": cannot write no-such-dir/out: no such folder\n");
}

INSTANTIATE_TEST_SUITE_P(Outputs, UnwritableOutputTest,
                         ::testing::Values("--trace", "--screenshot", "--text-dump", "--wav",
                                           "--guide-dump", "--record"));

struct DirectoryOutput {
  std::string option;
  std::string folder;  // a folder of that name is there already
};

void PrintTo(const DirectoryOutput& c, std::ostream* os) {
  *os << c.option << " " << c.folder;
}

class DirectoryOutputTest : public CliTest,
                            public ::testing::WithParamInterface<DirectoryOutput> {};

// An output that names a folder says so, in one line, with status 2, before the game.
TEST_P(DirectoryOutputTest, SaysItIsADirectory) {
  fs::create_directories(dir_ / GetParam().folder);
  const Outcome run = Kelvane(
      "--headless --seed 2 --mode 2 --length 0 --difficulty 9 --no-instructions --type ' ' " +
      GetParam().option + " " + GetParam().folder);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kelvane: " + GetParam().option + ": cannot write " + GetParam().folder +
                         ": it is a directory\n");
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, DirectoryOutputTest,
    ::testing::Values(DirectoryOutput{"--trace", "out"}, DirectoryOutput{"--screenshot", "out"},
                      DirectoryOutput{"--text-dump", "out"}, DirectoryOutput{"--wav", "out"},
                      DirectoryOutput{"--guide-dump", "out"}, DirectoryOutput{"--record", "out"},
                      DirectoryOutput{"--chart", "out.png"}),
    [](const ::testing::TestParamInfo<DirectoryOutput>& info) {
      std::string name = info.param.option.substr(2);
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// A run that runs out of memory ends with one line, never an abort. The memory is capped for
// the run, which the address sanitizer does not allow.
TEST_F(CliTest, RunningOutOfMemoryEndsWithOneLine) {
#ifdef KELVANE_UNDER_ASAN
  GTEST_SKIP() << "the address sanitizer needs more address space than the cap leaves";
#else
  const Outcome run = Kelvane("--headless --keys /dev/zero", "ulimit -v 400000 &&");
  // 1 when the memory runs out; 2 when the script is refused as too long before that.
  EXPECT_TRUE(run.status == 1 || run.status == 2) << run.status << " " << run.err;
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_EQ(lines[0].rfind("kelvane: ", 0), 0u) << lines[0];
#endif
}

TEST_F(CliTest, KeysFromAFileAreTypedAsTheSameTextInline) {
  {
    std::ofstream script(dir_ / "keys.txt");
    script << "Y42\n42\n";  // line ends only lay the file out
  }
  const Outcome fromFile = Kelvane("--headless --keys keys.txt --text-dump file.txt");
  const Outcome inline_ = Kelvane("--headless --type Y4242 --text-dump inline.txt");
  EXPECT_EQ(fromFile.status, 0) << fromFile.err;
  EXPECT_EQ(inline_.status, 0) << inline_.err;
  const std::string dump = ReadAll(dir_ / "file.txt");
  EXPECT_EQ(dump, ReadAll(dir_ / "inline.txt"));
  EXPECT_NE(ReadAll(dir_ / "inline.txt").find("4242"), std::string::npos);
}

// Reads the value of "key": in a JSON line, as text.
std::string JsonValue(const std::string& line, const std::string& key) {
  const std::string quoted = "\"" + key + "\":";
  const std::size_t at = line.find(quoted);
  if (at == std::string::npos) return "";
  const std::size_t from = at + quoted.size();
  return line.substr(from, line.find_first_of(",}", from) - from);
}

TEST_F(CliTest, TwoPlayerLongHardMatchStopsAtTheRequestedPass) {
  const Outcome run = Kelvane(
      "--headless --type 'Y100000{Enter}' --mode 3 --length 9 --difficulty 9 "
      "--no-instructions --max-passes -20 --trace t.jsonl --text-dump t.txt");
  EXPECT_EQ(run.status, 3) << run.err;

  const std::vector<std::string> trace = Lines(ReadAll(dir_ / "t.jsonl"));
  ASSERT_FALSE(trace.empty());
  const std::string& options = trace.front();
  EXPECT_EQ(JsonValue(options, "event"), "\"options\"");
  EXPECT_EQ(std::stod(JsonValue(options, "seed")), 25000);
  EXPECT_EQ(std::stod(JsonValue(options, "playMode")), 2);
  EXPECT_EQ(std::stod(JsonValue(options, "timeScale")), 1.5);
  EXPECT_EQ(std::stod(JsonValue(options, "clockAtSetup")), -29);

  const std::vector<std::string> rows = Lines(ReadAll(dir_ / "t.txt"));
  ASSERT_EQ(rows.size(), 25u);
  // The run ends before the pass at -20 shows its clock: the clock still shows -21 passes of
  // 15 seconds, 5 minutes 15 seconds to the start, with the count-down's minus sign.
  ASSERT_GE(rows[24].size(), 62u) << rows[24];
  EXPECT_EQ(rows[24].substr(46, 16), "- 0  h 5  m 15 s") << rows[24];
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// The race clock of the first turn of boat 1 in which the two traces differ, or 999.
int FirstDifferentTurnOfBoat1(const std::string& a, const std::string& b) {
  std::vector<std::string> turnsA, turnsB;
  for (const std::string& line : Lines(a)) {
    if (JsonValue(line, "boat") == "1") turnsA.push_back(line);
  }
  for (const std::string& line : Lines(b)) {
    if (JsonValue(line, "boat") == "1") turnsB.push_back(line);
  }
  for (std::size_t i = 0; i < std::min(turnsA.size(), turnsB.size()); ++i) {
    if (turnsA[i] != turnsB[i]) return std::stoi(JsonValue(turnsA[i], "raceClock"));
  }
  return 999;
}

class HeldKeysTest : public CliTest, public ::testing::WithParamInterface<int> {};

// Sail trim keys held for a pass reach the race at that pass and not before: the player's
// yacht first sails differently in that pass's turn.
TEST_P(HeldKeysTest, ReachTheRaceAtTheirPass) {
  const std::string race =
      "--headless --seed 5 --mode 1 --length 9 --difficulty 0 --no-instructions "
      "--max-passes -22 ";
  const Outcome plain = Kelvane(race + "--trace plain.jsonl");
  const Outcome held =
      Kelvane(race + "--trace held.jsonl --type '{pass " + std::to_string(GetParam()) + "}TTTT'");
  ASSERT_EQ(plain.status, 3) << plain.err;
  ASSERT_EQ(held.status, 3) << held.err;
  EXPECT_EQ(FirstDifferentTurnOfBoat1(ReadAll(dir_ / "held.jsonl"), ReadAll(dir_ / "plain.jsonl")),
            GetParam());
}

INSTANTIATE_TEST_SUITE_P(Passes, HeldKeysTest, ::testing::Values(-27, -25));

// --seed takes what the seed question takes as a number written out, and sails the same race
// as that answer typed: the same "SEED =" line.
class SeedAcceptedTest : public CliTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(SeedAcceptedTest, GivesTheSeedTheTypedAnswerGives) {
  const std::string race =
      " --mode 2 --length 0 --difficulty 9 --no-instructions --max-passes -19 --trace ";
  const Outcome given = Kelvane("--headless --seed '" + GetParam() + "'" + race + "given.jsonl");
  const Outcome typed =
      Kelvane("--headless --type 'Y" + GetParam() + "{Enter}'" + race + "typed.jsonl");
  ASSERT_EQ(given.status, 3) << given.err;
  ASSERT_EQ(typed.status, 3) << typed.err;
  const std::string a = ReadAll(dir_ / "given.jsonl");
  EXPECT_NE(a.find("\"seed\":"), std::string::npos);
  EXPECT_EQ(a, ReadAll(dir_ / "typed.jsonl"));
}

INSTANTIATE_TEST_SUITE_P(Numbers, SeedAcceptedTest,
                         ::testing::Values("42", "  42", "-0.5", "+7", "12.5", "1.", ".5", "1e3",
                                           "-7E+02", "100000", std::string(255, '9')));

class SeedRefusedTest : public CliTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(SeedRefusedTest, IsACommandLineError) {
  const Outcome run = Kelvane("--headless --seed '" + GetParam() + "'");
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
  EXPECT_NE(run.err.find("--seed"), std::string::npos) << run.err;
}

// Each of these the question would read as another number (0x10 as 0, "1e" as 1) or could
// not take at all (a tab, a 256th character).
INSTANTIATE_TEST_SUITE_P(NotNumbers, SeedRefusedTest,
                         ::testing::Values("0x10", "0x1p3", "\t1", "1e", "12 ", "", ".", "+", "1,5",
                                           "inf", "nan", "1e3x", std::string(256, '9')));

// Two runs that take the seed from the clock, a few seconds apart, sail the same race: the
// headless day starts at 12:00:00 (seed 12) unless the script says another time.
TEST_F(CliTest, SeedFromTheClockComesFromTheScriptsTimeOfDay) {
  const std::string race =
      " --mode 2 --length 0 --difficulty 9 --no-instructions --max-passes 1 --trace ";
  auto seedOf = [&](const std::string& keys, const std::string& trace) {
    const Outcome run = Kelvane("--headless --type '" + keys + "'" + race + trace);
    EXPECT_EQ(run.status, 3) << run.err;
    return JsonValue(Lines(ReadAll(dir_ / trace)).at(0), "seed");
  };
  EXPECT_EQ(seedOf("N", "a.jsonl"), "12");
  std::system("sleep 1.2");
  EXPECT_EQ(seedOf("N", "b.jsonl"), "12");
  EXPECT_EQ(ReadAll(dir_ / "a.jsonl"), ReadAll(dir_ / "b.jsonl"));
  EXPECT_EQ(seedOf("{clock 10:20:30}N", "c.jsonl"), "60");
  EXPECT_EQ(seedOf("{clock 23:59:59}N", "d.jsonl"), "141");
}

TEST_F(CliTest, KeysNamingADirectoryIsACommandLineError) {
  fs::create_directories(dir_ / "scripts");
  const Outcome run = Kelvane("--headless --keys scripts");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("scripts"), std::string::npos) << run.err;
}

TEST_F(CliTest, TraceOnAFullDeviceIsReportedWithStatusOne) {
  const Outcome run = Kelvane(
      "--headless --seed 3 --mode 2 --length 0 --difficulty 9 --no-instructions --trace /dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kelvane: cannot write /dev/full: no space left on the device\n");
}

// Root reads a file of mode 000, so the program runs as an ordinary user for this case. It
// reads the command line before anything else, so a copy of the binary is all it needs.
TEST_F(CliTest, UnreadableKeysFileIsACommandLineError) {
  if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv";
  const fs::path copy = dir_ / "kelvane";
  fs::copy_file(KELVANE_BINARY, copy);
  fs::permissions(dir_, fs::perms::all);
  {
    std::ofstream script(dir_ / "secret.keys");
    script << "Y42{Enter}";
  }
  fs::permissions(dir_ / "secret.keys", fs::perms::none);
  const std::string user =
      geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
  const std::string command = "cd '" + dir_.string() + "' && " + user +
                              "./kelvane --headless --keys secret.keys >out.txt 2>err.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2) << ReadAll(dir_ / "err.txt");
  EXPECT_NE(ReadAll(dir_ / "err.txt").find("secret.keys"), std::string::npos);
}

// A headless game recorded and replayed from its recording sails the same race.
TEST_F(CliTest, RecordingOfAHeadlessGameReplaysToTheSameTrace) {
  const Outcome first = Kelvane(
      "--headless --type 'Y42{Enter}n105{pass -15}TTM<<{pass -3}{Esc}J{pass 4}>>{Ctrl-D}x"
      "{pass 9}{Ctrl-D}1Y{wait}y' --trace a.jsonl --record game.keys");
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string recording = ReadAll(dir_ / "game.keys");
  EXPECT_EQ(recording.rfind("{version " KELVANE_VERSION "}\n{clock 12:00:00}\n", 0), 0u)
      << recording;
  EXPECT_NE(recording.find("{poll -15 1}TTM<<"), std::string::npos) << recording;
  const Outcome again = Kelvane("--headless --keys game.keys --trace b.jsonl");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(ReadAll(dir_ / "a.jsonl"), ReadAll(dir_ / "b.jsonl"));
  EXPECT_NE(ReadAll(dir_ / "a.jsonl").find("matchEnd"), std::string::npos);
}

// Answers given on the command line are written where the game took them, as the keys that
// answer those questions, so the recording alone replays the game.
TEST_F(CliTest, RecordingHoldsTheAnswersGivenOnTheCommandLine) {
  const Outcome first = Kelvane(
      "--headless --seed ' 12.5' --mode 1 --length 0 --difficulty 5 --no-instructions "
      "--type '{pass -15}MJ,,{pass 2}T{wait}x' --trace a.jsonl --record game.keys");
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string recording = ReadAll(dir_ / "game.keys");
  EXPECT_NE(recording.find("Y 12.5{Enter}\nn105"), std::string::npos) << recording;
  const Outcome again = Kelvane("--headless --keys game.keys --trace b.jsonl");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(ReadAll(dir_ / "a.jsonl"), ReadAll(dir_ / "b.jsonl"));
}

struct Clash {
  std::string prepare;  // shell commands run first in the test's directory
  std::string args;
  std::vector<std::string> named;  // what the message must name
};

void PrintTo(const Clash& clash, std::ostream* out) {
  *out << clash.args;
}

class OutputClashTest : public CliTest, public ::testing::WithParamInterface<Clash> {};

// An output that is the file of an input or of another output, however spelled or linked, is
// refused before anything runs: the files named stay as they were and none is made.
TEST_P(OutputClashTest, IsRefusedBeforeAnythingRuns) {
  ASSERT_EQ(std::system(("cd '" + dir_.string() + "' && printf 'N' >v.keys && mkdir sub && " +
                         GetParam().prepare)
                            .c_str()),
            0);
  auto listing = [&] {
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      all += entry.path().filename().string() + "=" + ReadAll(entry.path()) + ";";
    }
    return all;
  };
  const std::string before = listing();
  const Outcome run = Kelvane(GetParam().args);
  EXPECT_EQ(run.status, 2);
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  for (const std::string& part : GetParam().named) {
    EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0];
  }
  fs::remove(dir_ / "stdout.txt");
  fs::remove(dir_ / "stderr.txt");
  EXPECT_EQ(listing(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OutputClashTest,
    ::testing::Values(
        Clash{"true",
              "--headless --replay v.keys --record v.keys",
              {"--record \"v.keys\"", "--replay"}},
        Clash{"true", "--headless --keys v.keys --trace ./sub/../v.keys", {"--trace", "--keys"}},
        Clash{"ln -s v.keys link.keys",
              "--headless --keys link.keys --wav v.keys",
              {"--wav", "--keys"}},
        Clash{"ln v.keys hard.keys",
              "--keys hard.keys --screenshot v.keys",
              {"--screenshot", "--keys"}},
        Clash{"ln -s sub up",
              "--type N --trace sub/t.jsonl --text-dump up/t.jsonl",
              {"--text-dump", "--trace"}},
        Clash{"true",
              "--headless --type N --record r.keys --wav \"$PWD/r.keys\"",
              {"--wav", "--record"}},
        Clash{"true",
              "--headless --type N --screenshot s.png --chart s.png",
              {"--chart", "--screenshot"}},
        Clash{"true",
              "--headless --type N --chart c.png --text-dump c-2.png",
              {"--text-dump", "--chart"}},
        Clash{"true",
              "--headless --type N --trace sub/c-12.svg --chart sub/c.svg",
              {"--trace", "--chart"}},
        Clash{"touch t.png", "--from-trace t.png --chart ./t.png", {"--chart", "--from-trace"}}));

// Devices, pipes and files not clashing are no clash: /dev/null takes several outputs, a
// pipe feeds the keys, a chart's name ending in a number is not a later match's chart.
TEST_F(CliTest, OutputsThatAreNoPlainFileOrNoOtherFileAreTaken) {
  const Outcome run = Kelvane(
      "--headless --keys /dev/stdin --trace /dev/null --text-dump /dev/null --wav /dev/null "
      "--screenshot c-1.png --record c-02.png --chart c.png",
      "printf 'N' |");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::exists(dir_ / "c-1.png"));
  EXPECT_EQ(ReadAll(dir_ / "c-02.png").rfind("{version ", 0), 0u);
}

// Key scripts and recordings are read up to 16 MiB: a pipe within it plays, a stream past it
// (one without end among them) is refused in one line.
TEST_F(CliTest, KeyScriptsAreReadUpToTheirLimit) {
  struct Case {
    std::string prefix;
    std::string args;
    int status;
  };
  const std::string lineEnds = "head -c 16777215 /dev/zero | tr '\\0' '\\n' |";
  const std::vector<Case> cases = {
      {"(" + lineEnds + " cat; printf N) |", "--keys /dev/stdin --text-dump t.txt", 0},
      {"(" + lineEnds + " cat; printf NN) |", "--keys /dev/stdin --text-dump t.txt", 2},
      {"", "--keys /dev/zero --text-dump t.txt", 2},
      {"", "--replay /dev/zero --text-dump t.txt", 2},
      {"", "--keys v.keys --keys v.keys --text-dump t.txt", 2},
  };
  {
    std::ofstream big(dir_ / "v.keys", std::ios::binary);
    big << std::string(9 << 20, '\n') << "N";
  }
  for (const Case& c : cases) {
    fs::remove(dir_ / "t.txt");
    const Outcome run = Kelvane("--headless " + c.args, c.prefix);
    EXPECT_EQ(run.status, c.status) << c.args << ": " << run.err;
    if (c.status == 0) {
      EXPECT_EQ(run.err, "") << c.args;
      EXPECT_TRUE(fs::exists(dir_ / "t.txt")) << c.args;
    } else {
      ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
      EXPECT_NE(run.err.find("16 MiB"), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(dir_ / "t.txt")) << c.args;
    }
  }
}

// A way of running refuses the options it would pass over.
class IgnoredOptionTest : public CliTest,
                          public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(IgnoredOptionTest, IsRefusedWithTwo) {
  const std::vector<std::string>& p = GetParam();
  const Outcome run = Kelvane(p[0] + " " + p[1]);
  EXPECT_EQ(run.status, 2) << run.err;
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_NE(lines[0].find(p[2]), std::string::npos) << lines[0];
}

const std::string kFromTrace = "--from-trace t.jsonl --chart c.png --data .";

INSTANTIATE_TEST_SUITE_P(
    Options, IgnoredOptionTest,
    ::testing::Values(
        std::vector<std::string>{kFromTrace, "--headless", "--headless"},
        std::vector<std::string>{kFromTrace, "--keys /dev/null", "--keys"},
        std::vector<std::string>{kFromTrace, "--type N", "--type"},
        std::vector<std::string>{kFromTrace, "--seed 3", "--seed"},
        std::vector<std::string>{kFromTrace, "--mode 2", "--mode"},
        std::vector<std::string>{kFromTrace, "--length 2", "--length"},
        std::vector<std::string>{kFromTrace, "--difficulty 2", "--difficulty"},
        std::vector<std::string>{kFromTrace, "--no-instructions", "--no-instructions"},
        std::vector<std::string>{kFromTrace, "--max-passes 5", "--max-passes"},
        std::vector<std::string>{kFromTrace, "--trace t2.jsonl", "--trace"},
        std::vector<std::string>{kFromTrace, "--screenshot s.png", "--screenshot"},
        std::vector<std::string>{kFromTrace, "--text-dump t.txt", "--text-dump"},
        std::vector<std::string>{kFromTrace, "--wav s.wav", "--wav"},
        std::vector<std::string>{kFromTrace, "--record r.keys", "--record"},
        std::vector<std::string>{kFromTrace, "--replay /dev/null", "--replay"},
        std::vector<std::string>{kFromTrace, "--speed 2", "--speed"},
        std::vector<std::string>{"--headless --replay /dev/null", "--keys /dev/null", "--keys"},
        std::vector<std::string>{"--headless --replay /dev/null", "--type N", "--type"},
        std::vector<std::string>{"--headless --replay /dev/null", "--seed 3", "--seed"},
        std::vector<std::string>{"--headless --replay /dev/null", "--no-instructions",
                                 "--no-instructions"}));

TEST_F(CliTest, UnwritableRecordingIsRefusedWithStatusTwo) {
  const Outcome run = Kelvane("--headless --record no-such-dir/game.keys");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kelvane: --record: cannot write no-such-dir/game.keys: no such folder\n");
}

}  // namespace
}  // namespace kelvane
