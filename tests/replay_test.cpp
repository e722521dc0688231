// Replays of recorded games: a recording of the wrong form is refused before anything plays,
// naming its place; a replay whose game does not read every recorded key says so; and the
// committed recordings replay to the traces they were recorded with.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "input/game_recorder.h"
#include "input/key_script.h"
#include "input/replay_check.h"
#include "tests/temp_folder.h"

namespace kelvane {
namespace {

namespace fs = std::filesystem;

struct BadRecording {
  const char* name;
  std::string text;
  std::string named;  // what the one line must say: the place, and the token or the fault
};
void PrintTo(const BadRecording& c, std::ostream* os) {
  *os << c.name;
}

class BadRecordingTest : public ::testing::TestWithParam<BadRecording> {};

TEST_P(BadRecordingTest, IsRefusedNamingThePlace) {
  try {
    CheckRecording(GetParam().text);
    FAIL() << "refused nothing";
  } catch (const ReplayError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(GetParam().named), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, BadRecordingTest,
    ::testing::Values(
        BadRecording{"PollGoesBack", "{clock 08:00:00}\nn2\n{poll 8 3}a\n{poll 8 1}b\n",
                     "line 4, column 1: {poll 8 1} goes back from the {poll 8 3}"},
        BadRecording{"PassGoesBack", "n2\n{poll 9 1}a\n{pass 8}b\n",
                     "line 3, column 1: {pass 8} goes back"},
        BadRecording{"BackAcrossAWaitWithoutAnswers", "n2\n{poll 9 1}a\n{wait}\n{poll 7 2}b\n",
                     "line 4, column 1: {poll 7 2} goes back"},
        BadRecording{"UnknownKeyName", "{clock 08:00:00}\ny1{Entr}\n",
                     "line 2, column 3: unknown key name in key script: {Entr}"},
        BadRecording{"UnknownKeyAfterWideToken", "{skip 3}xy{Foo}", "line 1, column 11: "},
        BadRecording{"NoAnswersBeforeTheRace", "{clock 08:00:00}\n{skip 19}\n{poll 3 1}a\n",
                     "line 3, column 1: {poll 3 1} before any key typed on request"},
        BadRecording{"NothingAtAll", "", "line 1, column 1: no key typed on request"},
        BadRecording{"OnlyAClock", "{clock 08:00:00}\n", "line 2, column 1: no key typed"},
        BadRecording{"ClockAmongRaceKeys", "y1\n{poll 3 1}a{clock 08:00:00}",
                     "line 2, column 12: {clock 08:00:00} among race keys"},
        BadRecording{"SkipAmongRaceKeys", "y1\n{pass 3}a{skip 2}", "line 2, column 10: {skip 2}"},
        BadRecording{"Unterminated", "y1{pass 3", "line 1, column 3: a \"{\" without its \"}\""},
        BadRecording{"NameOverTwoLines", "y1{pass\n3}", "line 1, column 3: "},
        BadRecording{"BadPoll", "y{poll 3 0}", "line 1, column 2: bad race pass and poll"},
        BadRecording{"BadClock", "{clock 25:00:00}y", "line 1, column 1: bad time of day"},
        BadRecording{"VersionNotFirst", "{clock 08:00:00}\n{version 0.1.0}\ny",
                     "line 2, column 1: {version 0.1.0}: the version of the game comes first"},
        BadRecording{"BadVersion", "{version one}\ny", "line 1, column 1: bad version"},
        // The message of a version out of its place never holds the line break it spans.
        BadRecording{"VersionOverTwoLinesNotFirst", "n2{version {l\nl 9 1}a",
                     "line 1, column 3: a key name broken over two lines"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingTest, GivesItsKeysWithTheirPlaces) {
  const std::vector<RecordedKey> keys =
      CheckRecording("{clock 08:00:00}\r\ny{{{Enter}\n{poll -20 2}<>\n{wait}\n{skip 3}n");
  const std::vector<RecordedKey> expected = {
      {"y", 2, 1}, {"{", 2, 2}, {"\r", 2, 4}, {"<", 3, 13}, {">", 3, 14}, {"n", 5, 9},
  };
  EXPECT_EQ(keys, expected);
}

TEST(RecordingTest, NamesTheVersionOfTheGameFirst) {
  const std::string recording = "\n{version 0.1.0}\n{clock 08:00:00}\ny{{\n";
  EXPECT_EQ(RecordingVersion(recording), "0.1.0");
  EXPECT_EQ(CheckRecording(recording).size(), 2u);
  EXPECT_EQ(ParseKeyScript(recording), ParseKeyScript("{clock 08:00:00}\ny{{\n"));
  EXPECT_EQ(RecordingVersion("{clock 08:00:00}\n{version 0.1.0}\n"), std::nullopt);
  EXPECT_EQ(RecordingVersion("{version 1.x}\n"), std::nullopt);
  EXPECT_THROW(ParseKeyScript("y{version 0.1.0}"), KeyScriptError);
  // A recorder told its version writes it first; the keys after it are as without.
  GameRecorder recorder("2.0.1");
  recorder.ClockRead(30);
  recorder.KeyRead("y");
  EXPECT_EQ(recorder.Script(), "{version 2.0.1}\n{clock 00:00:30}\ny\n");
}

TEST(RecordingTest, ANewGameMayStartItsStampsAgain) {
  // A race again: the count-down comes back after the answers of the new game.
  EXPECT_NO_THROW(CheckRecording("n2\n{poll 5 1}a\n{wait}\nxy\nn2\n{poll -20 1}b\n"));
  EXPECT_NO_THROW(CheckRecording("n2\n{poll 5 1}a\n{poll 5 1}b\n{pass 6}c"));
}

TEST(RecordingTest, TheCommittedRecordingsHaveTheirForm) {
  int count = 0;
  for (const auto& entry :
       fs::directory_iterator(fs::path(KELVANE_DATA_DIR) / ".." / "tests" / "recordings")) {
    if (entry.path().extension() != ".keys") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NO_THROW(CheckRecording(text.str())) << entry.path();
    ++count;
  }
  EXPECT_GT(count, 0);
}

// What the game reads, against the recording.
TEST(ReplayCheckTest, SaysWhichKeyTheGameNeverRead) {
  const std::vector<RecordedKey> keys = CheckRecording("y1\n{poll 3 1}ab\n{wait}\nn");
  struct Case {
    std::vector<std::string> read;  // "@" before a key read in a race
    std::string unread;             // what the report must say ("" none)
  };
  const std::vector<Case> cases = {
      {{"y", "1", "@a", "@b", "n"}, ""},
      {{"y", "1", "@a", "@b"}, "never read the key \"n\" at line 4, column 1"},
      {{"y", "1"},
       "never read the key \"a\" at line 2, column 11 of the recording, nor the 2 "
       "keys after it"},
      {{"y", "1", "@b", "@a", "n"},
       "never read the key \"a\" at line 2, column 11 of the "
       "recording (it read \"b\" there)"},
      {{"y", "1", "@a", "@b", "n", "q"}, "read the key \"q\" after the last key"},
  };
  for (const Case& c : cases) {
    ReplayCheck check(keys);
    for (const std::string& key : c.read) {
      if (key[0] == '@') {
        check.PolledKeyRead(key.substr(1), 3, 1);
      } else {
        check.KeyRead(key);
      }
    }
    const std::optional<std::string> unread = check.Unread();
    if (c.unread.empty()) {
      EXPECT_FALSE(unread) << *unread;
    } else {
      ASSERT_TRUE(unread);
      EXPECT_NE(unread->find(c.unread), std::string::npos) << *unread;
    }
  }
}

class CountingObserver : public KeyObserver {
 public:
  void ClockRead(long) override { text += "c"; }
  void KeyRead(const std::string& key) override { text += key; }
  void NoKeyFound() override { text += "-"; }
  void PolledKeyRead(const std::string& key, int, long) override { text += "@" + key; }
  std::string text;
};

TEST(ReplayCheckTest, PassesEverythingOnToARecorder) {
  CountingObserver next;
  ReplayCheck check(CheckRecording("y{pass 1}a"), &next);
  check.ClockRead(5);
  check.KeyRead("y");
  check.NoKeyFound();
  check.PolledKeyRead("a", 1, 1);
  EXPECT_EQ(next.text, "cy-@a");
  EXPECT_FALSE(check.Unread());
}

// The program itself, headless.
struct Outcome {
  int status = -1;
  std::string err;
};

class ReplayRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::MakeTempFolder(
        "kelvane_replay_" +
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  Outcome Kelvane(const std::string& args) {
    const std::string command = "cd '" + dir_.string() + "' && '" KELVANE_BINARY "' --headless " +
                                args + " >/dev/null 2>stderr.txt";
    const int raw = std::system(command.c_str());
    return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(dir_ / "stderr.txt")};
  }
  static std::string Recording(const std::string& name) {
    return Read(fs::path(KELVANE_DATA_DIR) / ".." / "tests" / "recordings" / (name + ".keys"));
  }
  fs::path dir_;
};

TEST_F(ReplayRunTest, ABadRecordingIsRefusedBeforeAnythingPlays) {
  Write("bad.keys", "{clock 08:00:00}\nn2\n{poll 8 3}a\n{poll 8 1}b\n");
  const Outcome run = Kelvane("--replay bad.keys --trace t.jsonl --screenshot s.png");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "kelvane: --replay bad.keys: line 4, column 1: {poll 8 1} goes back from the "
            "{poll 8 3} before it\n");
  EXPECT_FALSE(fs::exists(dir_ / "s.png"));  // nothing played
}

TEST_F(ReplayRunTest, AKeyTheGameNeverReadIsReportedWithStatusOne) {
  // The watch recording ends by declining another race: a key after that is never read.
  std::string watch = Recording("watch");
  const std::size_t end = watch.rfind("{end ");
  ASSERT_NE(end, std::string::npos);
  Write("more.keys", watch.substr(0, end) + "q\n" + watch.substr(end));
  const Outcome run = Kelvane("--replay more.keys --trace t.jsonl");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("never read the key \"q\""), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  // The race itself is the recorded one all the same.
  Write("watch.keys", Recording("watch"));
  EXPECT_EQ(Kelvane("--replay watch.keys --trace w.jsonl").status, 0);
  EXPECT_EQ(Read(dir_ / "t.jsonl"), Read(dir_ / "w.jsonl"));
}

TEST_F(ReplayRunTest, ARecordingPlaysAloneWithoutAnswersOrOtherKeys) {
  Write("watch.keys", Recording("watch"));
  for (const char* more :
       {"--seed 5", "--mode 2", "--no-instructions", "--type y", "--keys watch.keys"}) {
    const Outcome run = Kelvane(std::string("--replay watch.keys ") + more);
    EXPECT_EQ(run.status, 2) << more;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST_F(ReplayRunTest, ARecordingOfAReplayIsTheRecordingItself) {
  // Every key read where it was recorded, every time of day where it was read.
  for (const char* name : {"watch", "solo", "two-players", "race-again", "ctrl-d-mid-race"}) {
    Write("game.keys", Recording(name));
    EXPECT_EQ(Kelvane("--replay game.keys --record again.keys").status, 0) << name;
    EXPECT_EQ(Read(dir_ / "again.keys"), Recording(name)) << name;
  }
}

TEST_F(ReplayRunTest, ARecordingCutShortEndsWhereItsLastKeyWasRead) {
  // The watch recording without its end and its last keys: the game asks for a key at the race
  // end that the recording does not hold; without its last race keys, it looks for them.
  const std::string watch = Recording("watch");
  const std::string withoutEnd = watch.substr(0, watch.rfind("{end "));
  const std::string withoutRaceEnd = withoutEnd.substr(0, withoutEnd.rfind("{wait}"));
  const struct {
    std::string recording;
    std::string place;
  } cases[] = {
      {withoutEnd.substr(0, withoutEnd.rfind("xn")), "cut short at the race end"},
      {withoutRaceEnd.substr(0, withoutRaceEnd.rfind("{poll 55 1}")),
       "cut short in race pass 53, at look 2"},
  };
  for (const auto& c : cases) {
    Write("cut.keys", c.recording);
    const Outcome run = Kelvane("--replay cut.keys --record again.keys");
    EXPECT_EQ(run.status, 1) << c.place;
    EXPECT_NE(run.err.find(c.place), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // Recorded again, it says so, and plays again to the same end.
    EXPECT_NE(Read(dir_ / "again.keys").find("{end cut-short 1"), std::string::npos);
  }
}

TEST_F(ReplayRunTest, AStopSignalEndsTheRunCleanlyAndItsRecordingReplaysToThatEnd) {
  // One player whose yacht is left parked: the race never ends by itself.
  for (const auto& [signal, status] :
       {std::pair{"TERM", 143}, std::pair{"INT", 130}, std::pair{"HUP", 129}}) {
    const std::string command =
        "cd '" + dir_.string() + "' && timeout --preserve-status -s " + signal + " 0.3 '" +
        KELVANE_BINARY "' --headless --seed 3 --mode 1 --length 0 --difficulty 0 " +
        "--no-instructions --type '' --max-passes 1000000 --trace t.jsonl --record r.keys " +
        "--screenshot s.png --text-dump s.txt >/dev/null 2>stderr.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << signal;
    EXPECT_EQ(WEXITSTATUS(raw), status) << signal;
    const std::string trace = Read(dir_ / "t.jsonl");
    ASSERT_FALSE(trace.empty()) << signal;
    EXPECT_EQ(trace.back(), '\n') << "the trace ends in the middle of a line";
    const std::string recording = Read(dir_ / "r.keys");
    EXPECT_NE(recording.find("{end signal " + std::to_string(status) + " "), std::string::npos)
        << recording;
    EXPECT_TRUE(fs::file_size(dir_ / "s.png") > 0 && fs::file_size(dir_ / "s.txt") > 0);
    // The replay ends exactly there, with the recorded status.
    const Outcome replay = Kelvane("--replay r.keys --trace again.jsonl");
    EXPECT_EQ(replay.status, status) << replay.err;
    EXPECT_TRUE(Read(dir_ / "again.jsonl") == trace) << signal;
  }
}

TEST_F(ReplayRunTest, EndsAtTheLastPassAskedLikeAnyRun) {
  // --max-passes cuts a replay short without a report of the keys it did not reach.
  Write("solo.keys", Recording("solo"));
  const Outcome run = Kelvane("--replay solo.keys --max-passes 5");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace kelvane
