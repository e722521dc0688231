// Runs that went on for ever or filled the memory, started as users start them: each ends in
// bounded time (a time limit fails it otherwise) within bounded memory (its address space is
// capped where the address sanitizer allows), saying in one line why it ended where it did, with
// whole outputs and a recording that replays to the same end.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

#ifdef KELVANE_UNDER_ASAN
constexpr bool kMemoryCapped = false;  // the sanitizer reserves more address space than a cap
constexpr int kLongRace = 20000;       // passes of a race run on to its limit
#else
constexpr bool kMemoryCapped = true;
constexpr int kLongRace = 1000000;
#endif

// The race the issue was found with: the player's yacht never sails, and once the computer's
// yacht is parked after its finish nothing can change.
const std::string kNeverSails =
    "--headless --seed 1 --mode 1 --length 9 --difficulty 0 --no-instructions --type ''";
// Two players who never sail: nothing moves from the gun on, while their yachts' wind shadow
// sounds its tune at every turn.
const std::string kTwoNeverSail =
    "--headless --seed 1 --mode 3 --length 9 --difficulty 0 --no-instructions --type ''";
// The race of tests/recordings/solo.keys with the stamp of its first key cut.
const std::string kDamagedSolo = "sed 's/{poll -13 2}M/poll -13 2}M/' '" KELVANE_DATA_DIR
                                 "/../tests/recordings/solo.keys' "
                                 ">d.keys";

struct Outcome {
  int status = -1;
  std::string err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct RunCase {
  const char* name;
  std::string files;  // shell commands that make the run's inputs in its folder
  std::string env;    // set for the run
  std::string args;
  int status;
  std::string said;             // what the one line on standard error says ("": nothing is said)
  std::string recordingEnds;    // how the run's recording (r.keys) ends ("": none is made)
  long memoryKb;                // the cap on the run's address space
  std::string afterwards = "";  // a shell command that holds once the run has ended
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

class RunLimitsTest : public ::testing::TestWithParam<RunCase> {
 protected:
  void SetUp() override { dir_ = testing::MakeTempFolder("kelvane_run_limits"); }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Runs the program in the test's folder within `seconds` and, where it can be capped,
  // `memoryKb` of address space.
  Outcome Kelvane(const std::string& args, const std::string& env, long memoryKb,
                  int seconds = 120) {
    std::string command = "cd '" + dir_.string() + "' && ";
    if (kMemoryCapped) command += "ulimit -v " + std::to_string(memoryKb) + " && ";
    command += env + " timeout " + std::to_string(seconds) + " '" KELVANE_BINARY "' " + args +
               " >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    Outcome run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = ReadAll(dir_ / "stderr.txt");
    return run;
  }

  fs::path dir_;
};

TEST_P(RunLimitsTest, EndsInBoundedTimeAndMemorySayingWhy) {
  const RunCase& c = GetParam();
  if (!c.files.empty()) {
    ASSERT_EQ(std::system(("cd '" + dir_.string() + "' && " + c.files).c_str()), 0);
  }
  const Outcome run = Kelvane(c.args, c.env, c.memoryKb);
  EXPECT_EQ(run.status, c.status) << run.err;  // 124: the time limit ended it
  if (!c.afterwards.empty()) {
    EXPECT_EQ(std::system(("cd '" + dir_.string() + "' && " + c.afterwards).c_str()), 0)
        << c.afterwards;
  }
  if (c.said.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.err.find(c.said), 9u) << run.err;  // after "kelvane: "
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  }
  if (c.recordingEnds.empty()) return;
  const std::string recording = ReadAll(dir_ / "r.keys");
  ASSERT_GE(recording.size(), c.recordingEnds.size());
  EXPECT_EQ(recording.substr(recording.size() - c.recordingEnds.size()), c.recordingEnds);
  const std::string trace = ReadAll(dir_ / "t.jsonl");
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back(), '\n') << "the trace is cut";
  // The recording replays to the same end, with the same race.
  const Outcome replay = Kelvane("--headless --replay r.keys --trace again.jsonl", "", c.memoryKb);
  EXPECT_EQ(replay.status, c.status) << replay.err;
  EXPECT_TRUE(ReadAll(dir_ / "again.jsonl") == trace) << "the replay sailed another race";
}

const std::string kOutputs =
    " --trace t.jsonl --record r.keys --screenshot s.png --text-dump s.txt --wav s.wav";

INSTANTIATE_TEST_SUITE_P(
    Runs, RunLimitsTest,
    ::testing::Values(
        RunCase{"OnePlayerWhoNeverSails", "", "", kNeverSails + kOutputs, 3,
                "nothing can change the race from race pass 340 on (no key is left for it and "
                "no yacht a player sails can move again)",
                "{pass 340}{end clock-limit 3}\n", 300000},
        RunCase{"TwoPlayersWhoNeverSail", "", "", kTwoNeverSail + kOutputs, 3,
                "nothing can change the race from race pass 2 on", "{pass 2}{end clock-limit 3}\n",
                300000},
        // Its trace, in a file of its own in the temporary folder, is removed at the end.
        RunCase{"AChartWithoutATrace", "mkdir tmp", "TMPDIR=\"$PWD/tmp\"",
                kNeverSails + " --chart c.png", 3,
                "nothing can change the race from race pass 340 on", "", 300000,
                "test -z \"$(ls tmp)\""},
        // Run on to a pass limit, the race's sound is let go as it is made.
        RunCase{"TwoPlayersRunOnToAPassLimit", "", "",
                kTwoNeverSail + " --max-passes " + std::to_string(kLongRace), 3, "", "", 60000},
        // The largest script a run takes, all its keys typed for one race pass, or nothing but
        // {wait}.
        RunCase{"TheLargestScriptOfHeldKeys",
                "{ printf '{pass -15}'; head -c 16777206 /dev/zero | tr '\\0' J; } >big.keys", "",
                "--headless --keys big.keys --seed 1 --mode 1 --length 1 --difficulty 1 "
                "--no-instructions --max-passes -10",
                3, "", "", 400000},
        RunCase{"TheLargestScriptOfWaits",
                "{ printf N; yes '{wait}' | tr -d '\\n' | head -c 16777212; } >waits.keys", "",
                "--headless --keys waits.keys", 0, "", "", 200000},
        // A replay that its recording cannot bring to its end.
        RunCase{"ARecordingWithAStampCut", kDamagedSolo, "", "--headless --replay d.keys", 1,
                "--replay d.keys: in race pass -20, at look 1, the recording's next key is one "
                "typed on request, without the stamp of a race pass and look that every key a "
                "race takes has, and keys of the same race follow it: the game never read the "
                "key \"p\" at line 5, column 1 of the recording, nor the 23 keys after it",
                "", 300000},
        RunCase{"ARecordingWhoseRaceLiesStill",
                "printf '{clock 08:41:33}\\nY7{Enter}\\n{skip 17}\\nn105\\n{pass 500}{Esc}\\n"
                "{wait}\\n{skip 15}\\n5xn\\n{end answered-no 0 0}\\n' >still.keys",
                "", "--headless --replay still.keys", 1,
                "--replay still.keys: the end of the recording can no longer be reached: "
                "nothing can change the race from race pass ",
                "", 300000}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// --help says where a run ends by itself, and how its recording says so.
TEST(RunLimits, HelpSaysWhereARaceGoesNoFurther) {
  const std::string help = testing::MakeTempFolder("kelvane_run_limits_help") / "help.txt";
  ASSERT_EQ(std::system(("'" KELVANE_BINARY "' --help >'" + help + "'").c_str()), 0);
  const std::string text = ReadAll(help);
  fs::remove_all(fs::path(help).parent_path());
  for (const char* words : {"clock-limit", "its clock counts no further (race pass 16777216)",
                            "both yachts lie still for good", "without --max-passes"}) {
    EXPECT_NE(text.find(words), std::string::npos) << words;
  }
}

}  // namespace
}  // namespace kelvane
