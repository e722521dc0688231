// Whole headless runs of the game binary: a key script in, trace, text dump and exit status out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string err;
};

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = kelvane::testing::MakeTempFolder(
        std::string("kelvane_e2e_") +
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  Outcome Kelvane(const std::string& args) const {
    const std::string err = Path("stderr.txt");
    const std::string command =
        std::string(KELVANE_BINARY) + " --headless " + args + " >/dev/null 2>" + err;
    Outcome run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = Read(err);
    return run;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
};

// A number field of a trace line.
double Field(const std::string& line, const std::string& name) {
  const auto at = line.find("\"" + name + "\":");
  if (at == std::string::npos) return NAN;
  return std::stod(line.substr(at + name.size() + 3));
}

TEST_F(EndToEnd, PlayerSailsBoatOneNorthOfTheStartLine) {
  // Sails up and tension 3 before the gun, a left turn onto a close reach, then straight.
  const Outcome run = Kelvane(
      "--seed 1 --mode 1 --length 5 --difficulty 9 --no-instructions "
      "--type '{pass -20}J3<<{pass -14}<{pass -13}H2' --max-passes 10 "
      "--trace " +
      Path("t.jsonl"));
  EXPECT_EQ(run.status, 3) << run.err;
  const std::vector<std::string> trace = Lines(Read(Path("t.jsonl")));
  ASSERT_FALSE(trace.empty());
  EXPECT_NE(trace[0].find("\"event\":\"options\""), std::string::npos);

  // A state line for each yacht after every turn, from the first pass on.
  int turns = 0;
  double lastClock = -100, minY = 1000, firstX = 0;
  for (const std::string& line : trace) {
    if (line.find("\"boat\":1,") == std::string::npos || line.find("event") != std::string::npos)
      continue;
    const double clock = Field(line, "raceClock");
    EXPECT_EQ(clock, lastClock == -100 ? -20 : lastClock + 1);
    if (turns == 0) firstX = Field(line, "posX");
    lastClock = clock;
    minY = std::min(minY, Field(line, "posY"));
    ++turns;
  }
  EXPECT_EQ(turns, 30);  // passes -20 to 9
  EXPECT_NEAR(firstX, 355, 5);
  EXPECT_LT(minY, 300);
}

// The guide at the end of a watch race cut short names, for each yacht, the next mark, the
// wind's angle off the bow and the skipper's tension as the last turns of the trace give them.
TEST_F(EndToEnd, GuideDumpTellsWhatTheTraceShows) {
  const Outcome run = Kelvane(
      "--seed 1 --mode 2 --length 5 --difficulty 9 --no-instructions --type ' ' "
      "--max-passes 54 --trace " +
      Path("t.jsonl") + " --guide-dump " + Path("g.txt"));
  EXPECT_EQ(run.status, 3) << run.err;
  const std::string guide = Read(Path("g.txt"));
  const std::vector<std::string> trace = Lines(Read(Path("t.jsonl")));
  std::string last[3];
  for (const std::string& line : trace) {
    if (line.find("\"event\"") != std::string::npos) continue;
    const int b = static_cast<int>(Field(line, "boat"));
    if (b == 1 || b == 2) last[b] = line;
  }
  const char* const names[] = {"", "AUSTRALIA II", "LIBERTY"};
  const char* const buoys[] = {"", "Buoy 1", "Buoy 2", "Buoy 3", "Buoy 1", "Buoy 3", "Buoy 1"};
  const double pi = 3.1415927;
  std::vector<int> legs;
  for (int b = 1; b <= 2; ++b) {
    SCOPED_TRACE(names[b]);
    ASSERT_FALSE(last[b].empty());
    EXPECT_EQ(Field(last[b], "raceClock"), 53);
    const int leg = static_cast<int>(Field(last[b], "legStatus")) % 10;
    ASSERT_TRUE(leg >= 1 && leg <= 5) << last[b];
    legs.push_back(leg);
    // Where the wind comes from off the bow, and half of it for the sails (Pi/16 to bring a
    // sail on the wrong side across), as its nearest setting.
    double d = Field(last[b], "windDirection") - Field(last[b], "heading") - pi;
    while (d > pi) d -= 2 * pi;
    while (d < -pi) d += 2 * pi;
    const double boom = Field(last[b], "boomAngle");
    const bool wrongSide = (boom > 0) != (d > 0);
    const double tension = wrongSide ? pi / 16 : std::fabs(d) / 2;
    const int setting = static_cast<int>(std::floor(18 * tension / pi + 0.5));
    const long degrees = std::lround(std::fabs(d) * 180 / pi);
    const std::string side = d > 0 ? " on the left" : " on the right";

    const auto at = guide.find(std::string(names[b]) + " (boat " + std::to_string(b));
    ASSERT_NE(at, std::string::npos) << guide;
    const std::string part = guide.substr(at, guide.find("\nLIBERTY (", at + 1) - at);
    EXPECT_NE(part.find(std::string("Next: ") + buoys[leg] + ", keep it on your left"),
              std::string::npos)
        << part;
    EXPECT_NE(part.find("wind " + std::to_string(degrees) + " degrees off the bow" + side),
              std::string::npos)
        << part;
    const std::string sails =
        wrongSide
            ? "sail on the wrong side: tension " + std::to_string(setting) + " brings it across\n"
            : "half the wind angle: tension " + std::to_string(setting) + "\n";
    EXPECT_NE(part.find(sails), std::string::npos) << part;
  }
  // The yachts sail for different marks here, and the rounding that parted them is told.
  EXPECT_NE(legs[0], legs[1]);
  EXPECT_NE(guide.find("Event: AUSTRALIA II has rounded Buoy 1"), std::string::npos) << guide;
  EXPECT_NE(guide.find("Race clock 0:13:30; way of play: watch; keys count"), std::string::npos)
      << guide;
}

TEST_F(EndToEnd, WatchRaceEndsOnTheRaceAgainQuestion) {
  const Outcome run = Kelvane(
      "--seed 1 --mode 2 --length 5 --difficulty 9 --no-instructions "
      "--type ' ' --trace " +
      Path("t.jsonl") + " --text-dump " + Path("t.txt"));
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string trace = Read(Path("t.jsonl"));
  EXPECT_NE(trace.find("\"event\":\"matchEnd\""), std::string::npos);
  const std::vector<std::string> rows = Lines(Read(Path("t.txt")));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_NE(rows[0].find("TIME BREAKDOWN OF THE FINAL DECIDING RACE"), std::string::npos);
  EXPECT_NE(rows[19].find("DO YOU WANT TO RACE AGAIN"), std::string::npos);

  // Equal runs give equal bytes.
  const Outcome again = Kelvane(
      "--seed 1 --mode 2 --length 5 --difficulty 9 --no-instructions "
      "--type ' ' --trace " +
      Path("u.jsonl"));
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(Read(Path("u.jsonl")), trace);
}

// The answers on the command line serve the first game only: "race again" starts a game that
// asks its seed question again, and the trace holds the options of the first game alone.
TEST_F(EndToEnd, RaceAgainAsksTheSeedQuestionOfANewGame) {
  const Outcome run = Kelvane(
      "--seed 1 --mode 2 --length 0 --difficulty 9 --no-instructions --type ' y' "
      "--text-dump " +
      Path("t.txt") + " --trace " + Path("t.jsonl"));
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = Lines(Read(Path("t.txt")));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[14].substr(0, 78),
            "DO YOU WANT TO SEED THE RANDOM NUMBER GENERATOR TO RUN A PARTICULAR RACE   Y/N");
  int options = 0;
  for (const std::string& line : Lines(Read(Path("t.jsonl")))) {
    options += line.find("\"event\":\"options\"") != std::string::npos;
  }
  EXPECT_EQ(options, 1);
}

// A lead of an hour or more keeps its hours on the race screen's foot line (a race where boat
// 1 lies becalmed for an hour before it starts).
TEST_F(EndToEnd, ALongLeadIsReportedInHours) {
  const Outcome run = Kelvane(
      "--seed 8 --mode 1 --length 9 --difficulty 9 --no-instructions "
      "--type '{pass 225}MJ>>>>3{pass 229}H' --max-passes 285 --text-dump " +
      Path("t.txt"));
  EXPECT_EQ(run.status, 3) << run.err;
  const std::vector<std::string> rows = Lines(Read(Path("t.txt")));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[24].substr(0, 47), " At START :LIBERTY 's lead = 1h  0m            ");
}

TEST_F(EndToEnd, InstructionPagesLeadToTheOptions) {
  // "n" to the seed question, "Y" to the instructions, one key per page (a cursor key among
  // them), then the script ends at the first option question.
  const Outcome run = Kelvane("--type 'nYabc{Up}efgh' --text-dump " + Path("t.txt"));
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = Lines(Read(Path("t.txt")));
  ASSERT_GE(rows.size(), 15u);
  EXPECT_NE(rows[14].find("ENTER YOUR SELECTION from   1  to  3   ="), std::string::npos);

  const Outcome page2 = Kelvane("--type 'nYa' --text-dump " + Path("p2.txt"));
  EXPECT_EQ(page2.status, 0);
  const std::string row1 = Lines(Read(Path("p2.txt")))[0];
  EXPECT_EQ(row1.substr(0, 8), "KEYBOARD");
  EXPECT_EQ(row1.substr(20, 39), "DETAILED INSTRUCTIONS ON KEYBOARB USAGE");
}

// Answers that take a game past every data file it reads, to the first pass of the race.
const std::string kToTheRace =
    "--mode 2 --length 0 --difficulty 9 --no-instructions --max-passes -20";

// Each broken data file ends the program with status 1 and one line naming the file, never an
// internal error.
TEST_F(EndToEnd, BrokenDataFilesEndWithOneLineNamingTheFile) {
  struct Case {
    std::string name;
    std::string file;
    std::string contents;  // empty: the file is missing, unless `make` makes something else
    void (*make)(const fs::path&) = nullptr;
  };
  const std::string assets = KELVANE_DATA_DIR;
  const std::vector<Case> cases = {
      {"missing font", "ASCS11.GRP", ""},
      {"short font", "ASCS11.GRP", "\"BR6\",\"BR6\",\"BR6\"\n"},
      {"missing picture", "PAGE1.HVN", ""},
      {"bad header", "PAGE1.HVN", std::string("\xfe") + std::string(16390, '\0')},
      {"short picture", "PAGE1.HVN", std::string("\xfd") + std::string(100, '\0')},
      {"font a directory", "ASCS11.GRP", "", [](const fs::path& p) { fs::create_directory(p); }},
      {"picture a directory", "PAGE3.HVN", "", [](const fs::path& p) { fs::create_directory(p); }},
      {"picture a device", "PAGE1.HVN", "",
       [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"font a device", "ASCS11.GRP", "",
       [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); }},
      {"picture too large", "PAGE1.HVN", "",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << std::string("\xfd") + std::string(70000, '\0');
       }},
      // Glyphs that are no drawing strings, found when the first text is drawn; a long one is
      // quoted by its start only.
      {"glyphs not drawing strings", "ASCS11.GRP", "",
       [](const fs::path& p) {
         std::ofstream out(p, std::ios::binary);
         for (int k = 0; k < 95; ++k) out << "\"Q9\"\n";
       }},
      {"a long bad glyph", "ASCS11.GRP", "",
       [](const fs::path& p) {
         std::ofstream out(p, std::ios::binary);
         for (int k = 0; k < 95; ++k) out << "\"BR6" << std::string(5000, ';') << "Q\"\n";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir_ / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    for (const char* f : {"ASCS11.GRP", "PAGE1.HVN", "PAGE3.HVN"}) {
      if (f != c.file) fs::copy_file(fs::path(assets) / f, data / f);
    }
    if (c.make != nullptr) c.make(data / c.file);
    if (!c.contents.empty()) {
      std::ofstream(data / c.file, std::ios::binary) << c.contents;
    }
    const Outcome run = Kelvane("--data " + data.string() + " --type 'n' " + kToTheRace);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("internal error"), std::string::npos) << run.err;
    EXPECT_LT(run.err.size(), 300u) << run.err.substr(0, 300);
  }
}

// A data file that cannot be read. Root reads a file of mode 000, so the game runs as the
// unprivileged user "nobody".
TEST_F(EndToEnd, AnUnreadableDataFileEndsWithOneLineNamingIt) {
  if (std::system("command -v setpriv >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "setpriv is missing: cannot run the game as another user";
  }
  const bool asRoot = ::geteuid() == 0;
  const std::string runAs = asRoot ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
  if (asRoot && std::system((runAs + "true").c_str()) != 0) {
    GTEST_SKIP() << "cannot switch to the user nobody here";
  }
  const std::string assets = KELVANE_DATA_DIR;
  for (const char* file : {"ASCS11.GRP", "PAGE1.HVN", "PAGE3.HVN"}) {
    SCOPED_TRACE(file);
    const fs::path data = dir_ / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    fs::permissions(dir_, fs::perms::all, fs::perm_options::add);  // nobody may enter it
    for (const char* f : {"ASCS11.GRP", "PAGE1.HVN", "PAGE3.HVN"}) {
      fs::copy_file(fs::path(assets) / f, data / f);
    }
    fs::permissions(data / file, fs::perms::none);
    const std::string err = Path("stderr.txt");
    const std::string command = runAs + KELVANE_BINARY + " --headless --data " + data.string() +
                                " --type 'n' " + kToTheRace + " >/dev/null 2>" + err;
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const std::string message = Read(err);
    EXPECT_EQ(status, 1) << message;
    EXPECT_EQ(Lines(message).size(), 1u) << message;
    EXPECT_NE(message.find(std::string(file) + ": cannot be read"), std::string::npos) << message;
  }
}

}  // namespace
