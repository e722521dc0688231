// The program's outputs as a user meets them: an output that cannot be made is refused before
// the game, with its reason; a run that fails at its start, a full disk or a kill never
// destroys the user's old file; a run ended by a signal still leaves every output whole; the
// trace and the recording are written as the game goes; devices and the program's own
// standard output are written where they stand. And the help, the version and the soak
// driver's report end with status 1 when they cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/small_disk.h"
#include "tests/temp_folder.h"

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

void Put(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The names in a folder, but the program's standard output and error.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != "stdout.txt" && name != "stderr.txt") names.insert(name);
  }
  return names;
}

// A watch race of its own (no key needed) that ends when its script is used up.
const std::string kWatch =
    "--headless --seed 3 --mode 2 --length 0 --difficulty 9 --no-instructions";

class SafeOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = testing::MakeTempFolder("kelvane_outputs_" + std::string(info->name()));
  }
  void TearDown() override {
    if (!HasFailure()) {
      std::error_code ignored;
      fs::permissions(dir_, fs::perms::all, ignored);
      fs::remove_all(dir_, ignored);
    }
  }

  // Runs the shell `command` in the test's folder, $K standing for the program, its standard
  // output and error into stdout.txt and stderr.txt unless it redirects them itself.
  Outcome Shell(const std::string& command) {
    const std::string line = "cd '" + dir_.string() + "' && K='" KELVANE_BINARY "' && { " +
                             command + "; } >stdout.txt 2>stderr.txt";
    const int raw = std::system(line.c_str());
    Outcome run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadAll(dir_ / "stdout.txt");
    run.err = ReadAll(dir_ / "stderr.txt");
    return run;
  }
  Outcome Kelvane(const std::string& args) { return Shell("\"$K\" " + args); }

  // The program started with `args` in the test's folder, its output and error into files.
  pid_t Start(const std::vector<std::string>& args) {
    std::vector<std::string> all{KELVANE_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (dir_ / "stdout.txt").string();
    const std::string err = (dir_ / "stderr.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
      const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(dir_.c_str()) != 0) {
        _exit(127);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
    return pid;
  }

  fs::path dir_;
};

// --- An output that cannot be made: refused before anything runs ---

struct Refused {
  std::string name;
  std::string setUp;  // shell, in the test's folder
  std::string args;
  std::string line;  // the one line said, after "kelvane: "
};

void PrintTo(const Refused& c, std::ostream* os) {
  *os << c.args;
}

class RefusedOutputTest : public SafeOutputsTest, public ::testing::WithParamInterface<Refused> {};

// Status 2 and one line with the file and why; the other outputs of the run are left as they
// were and nothing is made.
TEST_P(RefusedOutputTest, IsABadCommandLineSayingWhy) {
  const Refused& c = GetParam();
  Put(dir_ / "keep.keys", "old");
  Put(dir_ / "keep.txt", "old");
  if (!c.setUp.empty()) {
    ASSERT_EQ(Shell(c.setUp).status, 0);
  }
  const std::set<std::string> before = Listing(dir_);
  const Outcome run = Kelvane(c.args);
  EXPECT_EQ(run.status, 2);
  // "DIR" stands for the test's folder, as the program names it: every link followed.
  std::string line = c.line;
  if (const std::size_t at = line.find("DIR/"); at != std::string::npos) {
    line.replace(at, 3, fs::canonical(dir_).string());
  }
  EXPECT_EQ(run.err, "kelvane: " + line + "\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadAll(dir_ / "keep.keys"), "old");
  EXPECT_EQ(ReadAll(dir_ / "keep.txt"), "old");
  EXPECT_EQ(Listing(dir_), before);
}

const std::string kKept = kWatch + " --record keep.keys --text-dump keep.txt ";

INSTANTIATE_TEST_SUITE_P(
    Outputs, RefusedOutputTest,
    ::testing::Values(
        Refused{"trace_no_folder", "", kKept + "--trace nodir/x",
                "--trace: cannot write nodir/x: no such folder"},
        Refused{"trace_folder", "mkdir out", kKept + "--trace out",
                "--trace: cannot write out: it is a directory"},
        Refused{"trace_empty", "", kKept + "--trace ''",
                "--trace needs a file name, not an empty one (see --help)"},
        Refused{"screenshot_folder", "mkdir d", kKept + "--screenshot d",
                "--screenshot: cannot write d: it is a directory"},
        Refused{"text_dump_file_as_folder", "echo f >f",
                "--headless --record keep.keys "
                "--text-dump f/t.txt",
                "--text-dump: cannot write f/t.txt: a part of its path "
                "is not a folder"},
        Refused{"wav_no_folder", "", kKept + "--wav nodir/s.wav",
                "--wav: cannot write nodir/s.wav: no such folder"},
        Refused{"guide_dump_folder", "mkdir g", kKept + "--guide-dump g",
                "--guide-dump: cannot write g: it is a directory"},
        Refused{"record_no_folder", "", "--headless --text-dump keep.txt --record nodir/g.keys",
                "--record: cannot write nodir/g.keys: no such folder"},
        Refused{"record_empty", "", "--headless --text-dump keep.txt --record ''",
                "--record needs a file name, not an empty one (see --help)"},
        Refused{"chart_no_folder", "", kKept + "--chart nodir/c.png",
                "--chart: cannot write nodir/c.png: no such folder"},
        Refused{"chart_folder", "mkdir c.svg", kKept + "--chart c.svg",
                "--chart: cannot write c.svg: it is a directory"},
        Refused{"chart_of_a_trace", "echo '{}' >t.jsonl",
                "--from-trace t.jsonl --chart nodir/c.png",
                "--chart: cannot write nodir/c.png: no such folder"},
        // A window is not opened for a game whose outputs cannot be made.
        Refused{"window", "",
                "--record nodir/game.keys --screenshot nodir/s.png --text-dump keep.txt",
                "--screenshot: cannot write nodir/s.png: no such folder"},
        // The file an output is written as until it is whole is no other file of the run.
        Refused{"part_of_a_replay", "printf '{clock 12:00:00}' >g.keys.part",
                "--headless --replay g.keys.part --record g.keys",
                "--record \"g.keys\" is written as DIR/g.keys.part until it is whole, the file of "
                "--replay \"g.keys.part\": an output would "
                "overwrite an input (see --help)"},
        Refused{"part_of_an_output", "", kWatch + " --trace a.part --record a",
                "--trace \"a.part\" is the file that --record \"a\" is written as until it is "
                "whole: an output would overwrite another output (see --help)"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return info.param.name; });

// Root may write anywhere: the user who is refused is an ordinary one, with a copy of the
// program (it reads its command line before anything else, so the copy is all it needs).
TEST_F(SafeOutputsTest, NoPermissionIsSaidAndTheProtectedFileKept) {
  if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv";
  fs::copy_file(KELVANE_BINARY, dir_ / "kelvane");
  fs::permissions(dir_, fs::perms::all);
  fs::create_directory(dir_ / "ro");
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  Put(dir_ / "kept.keys", "kept");
  fs::permissions(dir_ / "kept.keys", fs::perms::owner_read | fs::perms::others_read);
  const std::string user =
      geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
  for (const std::string path : {"ro/game.keys", "kept.keys"}) {
    SCOPED_TRACE(path);
    const Outcome run = Shell(user + "./kelvane --headless --record " + path);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kelvane: --record: cannot write " + path + ": permission denied\n");
  }
  EXPECT_EQ(ReadAll(dir_ / "kept.keys"), "kept");
  EXPECT_TRUE(fs::is_empty(dir_ / "ro"));
}

// --- Old files are never destroyed ---

// A game that cannot start (its data files are not there) leaves every old output as it was.
TEST_F(SafeOutputsTest, ARunFailingAtItsStartLeavesEveryOutputAsItWas) {
  const std::vector<std::pair<std::string, std::string>> outputs = {
      {"--trace", "precious.jsonl"}, {"--record", "game.keys"}, {"--screenshot", "s.png"},
      {"--text-dump", "t.txt"},      {"--guide-dump", "g.txt"}, {"--wav", "s.wav"},
      {"--chart", "c.png"}};
  std::string args = "--headless --type '' --data /nonexist";
  for (const auto& [option, file] : outputs) {
    Put(dir_ / file, "old " + file);
    args += " " + option + " " + file;
  }
  const std::set<std::string> before = Listing(dir_);
  const Outcome run = Kelvane(args);
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
  EXPECT_EQ(run.err.rfind("kelvane: ASCS11.GRP: file not found; looked in /nonexist", 0), 0u);
  for (const auto& [option, file] : outputs) EXPECT_EQ(ReadAll(dir_ / file), "old " + file);
  EXPECT_EQ(Listing(dir_), before);
}

// Every output on a full device: one line each, status 1 (the picture's own library says
// nothing of its own).
TEST_F(SafeOutputsTest, AFullDeviceIsSaidInOneLine) {
  for (const std::string option :
       {"--trace", "--screenshot", "--text-dump", "--guide-dump", "--wav", "--record"}) {
    SCOPED_TRACE(option);
    const Outcome run = Kelvane(kWatch + " --type ' ' " + option + " /dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelvane: cannot write /dev/full: no space left on the device\n");
  }
}

struct FullDisk {
  std::string option;
  std::string file;  // on the small disk, beside nothing else
  std::string line;  // the line said ("" when another program says it)
};

void PrintTo(const FullDisk& c, std::ostream* os) {
  *os << c.option;
}

class FullDiskTest : public SafeOutputsTest, public ::testing::WithParamInterface<FullDisk> {};

// An output bigger than the disk is not put in place: the old file stays as it was and the
// part that filled the disk is gone.
TEST_P(FullDiskTest, LeavesTheOldFile) {
  const FullDisk& c = GetParam();
  const testing::SmallDisk disk(dir_ / "small");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why() << "; AFullDeviceIsSaidInOneLine stands in";
  Put(dir_ / "small" / c.file, "old");
  const Outcome run = Kelvane(kWatch + " --type ' ' " + c.option + " small/" + c.file);
  EXPECT_EQ(run.status, 1);
  if (!c.line.empty()) {
    EXPECT_EQ(run.err, "kelvane: " + c.line + "\n");
  }
  EXPECT_EQ(ReadAll(dir_ / "small" / c.file), "old");
  EXPECT_EQ(Listing(dir_ / "small"), std::set<std::string>{c.file});
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FullDiskTest,
    ::testing::Values(
        FullDisk{"--trace", "t.jsonl", "cannot write small/t.jsonl: no space left on the device"},
        FullDisk{"--wav", "s.wav", "cannot write small/s.wav: no space left on the device"},
        FullDisk{"--chart", "c.png", ""}),
    [](const ::testing::TestParamInfo<FullDisk>& info) { return info.param.option.substr(2); });

// The game stands in mid race once the pipe its trace goes to is full (nothing reads it).
class RaceInMidPipe {
 public:
  RaceInMidPipe(const fs::path& dir,
                const std::function<pid_t(const std::vector<std::string>&)>& start) {
    Put(dir / "r.keys", "old");
    Put(dir / "t.txt", "old");
    const std::string fifo = (dir / "trace").string();
    if (mkfifo(fifo.c_str(), 0600) != 0) return;
    pid_ = start({"--headless", "--seed", "1", "--mode", "2", "--length", "9", "--difficulty", "0",
                  "--no-instructions", "--record", "r.keys", "--text-dump", "t.txt", "--trace",
                  "trace"});
    reader_ = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (reader_ < 0) return;
    fcntl(reader_, F_SETPIPE_SZ, 4096);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      int held = 0;
      ioctl(reader_, FIONREAD, &held);
      // The pipe takes a little less than its size before the program's next write waits.
      if (held >= 2048 && ReadAll(dir / "r.keys.part").find("{Enter}") != std::string::npos) {
        full_ = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~RaceInMidPipe() {
    if (reader_ >= 0) close(reader_);
  }
  bool Full() const { return full_; }
  pid_t Pid() const { return pid_; }
  // Reads the rest of the trace until the program closes it.
  void Drain() {
    fcntl(reader_, F_SETFL, 0);
    char buffer[65536];
    while (read(reader_, buffer, sizeof buffer) > 0) {
    }
  }
  // How the program ended.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    return status;
  }

 private:
  pid_t pid_ = -1;
  int reader_ = -1;
  bool full_ = false;
};

// Killed in mid race, the run leaves its recording up to its last key as r.keys.part (a cut
// recording that --replay plays), and every old file as it was.
TEST_F(SafeOutputsTest, AKilledRunLeavesNamePartAndTheOldFiles) {
  RaceInMidPipe race(dir_, [this](const std::vector<std::string>& a) { return Start(a); });
  ASSERT_TRUE(race.Full()) << ReadAll(dir_ / "stderr.txt");
  kill(race.Pid(), SIGKILL);
  const int status = race.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(ReadAll(dir_ / "r.keys"), "old");
  EXPECT_EQ(ReadAll(dir_ / "t.txt"), "old");
  const std::string cut = ReadAll(dir_ / "r.keys.part");
  EXPECT_EQ(cut.rfind("{version ", 0), 0u) << cut;
  EXPECT_NE(cut.find("{clock 12:00:00}\nY1{Enter}"), std::string::npos) << cut;
  EXPECT_EQ(cut.find("{end"), std::string::npos) << cut;
  const Outcome replay = Kelvane("--headless --replay r.keys.part");
  EXPECT_EQ(replay.status, 1);
  EXPECT_NE(replay.err.find("cut short"), std::string::npos) << replay.err;
}

// Ended by SIGTERM in mid race, the run still writes every output whole and puts it in place.
TEST_F(SafeOutputsTest, ARunEndedBySignalPutsEveryOutputInPlace) {
  RaceInMidPipe race(dir_, [this](const std::vector<std::string>& a) { return Start(a); });
  ASSERT_TRUE(race.Full()) << ReadAll(dir_ / "stderr.txt");
  kill(race.Pid(), SIGTERM);
  race.Drain();
  const int status = race.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 143) << status;
  EXPECT_NE(ReadAll(dir_ / "r.keys").find("{end signal 143"), std::string::npos);
  EXPECT_EQ(Lines(ReadAll(dir_ / "t.txt")).size(), 25u);
  EXPECT_EQ(Listing(dir_), (std::set<std::string>{"r.keys", "t.txt", "trace"}));
}

// --- Written where they stand ---

// Standard output taken by outputs is written after what stood there before, and before what
// follows; /dev/null takes several.
TEST_F(SafeOutputsTest, StandardOutputIsWrittenWhereItStands) {
  const Outcome run = Shell("printf 'first\\n'; \"$K\" " + kWatch +
                            " --type ' ' --text-dump /dev/stdout --trace /dev/null --wav "
                            "/dev/null --record /dev/null; printf 'last\\n'");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 27u) << run.out;
  EXPECT_EQ(lines.front(), "first");
  EXPECT_EQ(lines.back(), "last");
  EXPECT_EQ(Listing(dir_), std::set<std::string>{});
}

// A link is written through, and the file keeps its permissions.
TEST_F(SafeOutputsTest, ALinkedOutputReplacesTheFileItNames) {
  fs::create_directory(dir_ / "real");
  Put(dir_ / "real" / "t.jsonl", "old");
  fs::permissions(dir_ / "real" / "t.jsonl", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real/t.jsonl", dir_ / "link.jsonl");
  const Outcome run = Kelvane(kWatch + " --type ' ' --trace link.jsonl");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.jsonl"));
  EXPECT_EQ(ReadAll(dir_ / "real" / "t.jsonl").rfind("{\"event\":\"options\"", 0), 0u);
  EXPECT_EQ(fs::status(dir_ / "real" / "t.jsonl").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Listing(dir_ / "real"), std::set<std::string>{"t.jsonl"});
}

// --- What cannot be printed ---

TEST_F(SafeOutputsTest, HelpAndVersionOnAFullDeviceEndWithOne) {
  for (const std::string what : {"help", "version"}) {
    SCOPED_TRACE(what);
    const Outcome run = Shell("\"$K\" --" + what + " >/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelvane: cannot write the " + what +
                           " to standard output: no space left on the device\n");
  }
}

TEST_F(SafeOutputsTest, TheSoakDriverShowsItsUsageAndSaysWhenItsReportIsLost) {
  const std::string soak = "'" KELVANE_SOAK_BINARY "'";
  const std::string run = "printf -- '--type\\tN\\n' | " + soak;
  const Outcome help = Shell(run + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: kelvane_soak", 0), 0u) << help.out;
  EXPECT_EQ(help.out.find("start 1"), std::string::npos) << help.out;
  const Outcome bogus = Shell(run + " --bogus");
  EXPECT_EQ(bogus.status, 2);
  EXPECT_EQ(bogus.err.rfind("kelvane_soak: unknown argument --bogus\nUsage:", 0), 0u);
  for (const std::string& args : {std::string(" --help"), std::string()}) {
    SCOPED_TRACE(args);
    const Outcome lost = Shell(run + args + " >/dev/full");
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.err,
              "kelvane_soak: cannot write the report to standard output: no space left on the "
              "device\n");
  }
  EXPECT_EQ(Shell(run).out.rfind("start 1\nrun 1 status 0", 0), 0u);
}

}  // namespace
}  // namespace kelvane
