// What an installed program needs: its font and pictures found, or a message saying where it
// looked; its version.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/data_dir.h"
#include "tests/temp_folder.h"

namespace kelvane {
namespace {

namespace fs = std::filesystem;

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = testing::MakeTempFolder(std::string("kelvane_data_") + info->name());
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }

  // A folder under the test's root holding the named data files (empty files will do).
  std::string Folder(const std::string& name, std::vector<std::string> files = kDataFiles) {
    const fs::path dir = root_ / name;
    fs::create_directories(dir);
    for (const std::string& file : files) std::ofstream(dir / file) << "x";
    return dir.string();
  }
  std::string Path(const std::string& name) const { return (root_ / name).string(); }

  fs::path root_;
};

// An installed program (prefix/games/kelvane) finds prefix/share/kelvane; one unpacked with
// its data beside it finds that first; the folder the build was to be installed in comes last.
TEST_F(DataDirTest, SearchesBesideTheProgramThenShareThenTheInstallFolder) {
  const std::string built = Folder("usr/share/kelvane");
  fs::create_directories(Path("prefix/games"));

  DataSearch installed{{}, {}, Path("prefix/games/kelvane"), built};
  EXPECT_EQ(FindDataDir(installed).dir, built);  // nothing installed yet
  const std::string share = Folder("prefix/share/kelvane");
  const DataLocation atShare = FindDataDir(installed);
  EXPECT_TRUE(atShare.found);
  EXPECT_EQ(atShare.dir, share);

  const std::string beside = Folder("prefix/games");
  EXPECT_EQ(FindDataDir(installed).dir, beside);

  // A folder missing one of the files is passed over.
  Folder("unpacked", {"ASCS11.GRP", "PAGE1.HVN"});
  DataSearch partial{{}, {}, Path("unpacked/kelvane"), built};
  EXPECT_EQ(FindDataDir(partial).dir, built);
}

// --data and KELVANE_DATA are taken as they stand, even when the files are not there: a
// folder asked for by name is never silently replaced by another.
TEST_F(DataDirTest, AFolderAskedForIsTakenAsItStands) {
  const std::string built = Folder("src/assets");
  const std::string mine = Folder("mine");
  const std::string empty = Folder("empty", {});

  const DataLocation given = FindDataDir(DataSearch{mine, empty, Path("bin/kelvane"), built});
  EXPECT_EQ(given.dir, mine);
  EXPECT_TRUE(given.found);

  const DataLocation fromEnvironment =
      FindDataDir(DataSearch{{}, empty, Path("bin/kelvane"), built});
  EXPECT_EQ(fromEnvironment.dir, empty);
  EXPECT_FALSE(fromEnvironment.found);
  EXPECT_EQ(fromEnvironment.lookedIn, "looked in " + empty + " (given by KELVANE_DATA)");

  const DataLocation missing = FindDataDir(DataSearch{Path("nowhere"), {}, "", built});
  EXPECT_FALSE(missing.found);
  EXPECT_EQ(missing.lookedIn, "looked in " + Path("nowhere") + " (given by --data)");
}

TEST_F(DataDirTest, NamesEveryPlaceItLookedWhenNoneHoldsTheFiles) {
  const DataLocation none =
      FindDataDir(DataSearch{{}, {}, Path("prefix/games/kelvane"), Path("src/assets")});
  EXPECT_FALSE(none.found);
  EXPECT_EQ(none.lookedIn, "looked in " + Path("prefix/games") + ", " +
                               Path("prefix/share/kelvane") + ", " + Path("src/assets"));
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Outcome Kelvane(const fs::path& dir, const std::string& args) {
  const std::string command = "cd '" + dir.string() + "' && env -u KELVANE_DATA '" +
                              KELVANE_BINARY + "' " + args + " >out.txt 2>err.txt";
  Outcome run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadAll(dir / "out.txt");
  run.err = ReadAll(dir / "err.txt");
  return run;
}

TEST_F(DataDirTest, TheProgramSaysWhereItLookedAndHowToNameTheFolder) {
  const Outcome run = Kelvane(root_, "--headless --data nowhere");
  EXPECT_EQ(run.status, 1);
  // One line: the file, where it was looked for, and the way to say where it is.
  EXPECT_EQ(run.err.rfind("kelvane: ASCS11.GRP", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("; looked in nowhere (given by --data); "), std::string::npos) << run.err;
  EXPECT_TRUE(run.err.ends_with("name the data folder with --data DIR\n")) << run.err;
}

// The program holds no path of the machine that built it: a copy away from its build folder,
// with no data beside it or in ../share/kelvane, never reads the source's data, nor names it.
// In its build folder the program finds the source's data through the links beside it.
TEST_F(DataDirTest, ACopyOfTheProgramKnowsNothingOfTheSourceTree) {
  const fs::path built = fs::path(KELVANE_BINARY).parent_path();
  for (const std::string& file : kDataFiles) {
    EXPECT_TRUE(fs::equivalent(built / file, fs::path(KELVANE_DATA_DIR) / file)) << file;
  }
  fs::create_directories(Path("prefix/games"));
  fs::copy_file(KELVANE_BINARY, Path("prefix/games/kelvane"));
  const std::string race = " --headless --seed 1 --mode 2 --length 0 --no-instructions";
  auto run = [&](const std::string& args) {
    const std::string command = "cd '" + root_.string() + "' && env -u KELVANE_DATA '" +
                                Path("prefix/games/kelvane") + "'" + args + " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.err = ReadAll(root_ / "err.txt");
    return outcome;
  };
  const Outcome alone = run(race);
  EXPECT_EQ(alone.status, 1) << alone.err;
  EXPECT_EQ(alone.err.find(KELVANE_DATA_DIR), std::string::npos) << alone.err;
  EXPECT_NE(
      alone.err.find("looked in " + Path("prefix/games") + ", " + Path("prefix/share/kelvane")),
      std::string::npos)
      << alone.err;
  // Installed beside it, the data is found.
  fs::create_directories(Path("prefix/share/kelvane"));
  for (const std::string& file : kDataFiles) {
    fs::copy_file(fs::path(KELVANE_DATA_DIR) / file, Path("prefix/share/kelvane/" + file));
  }
  const Outcome installed = run(race);
  EXPECT_EQ(installed.status, 0) << installed.err;
  EXPECT_EQ(installed.err, "");
}

TEST_F(DataDirTest, VersionIsOneLine) {
  const Outcome run = Kelvane(root_, "--version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string("kelvane ") + KELVANE_VERSION + "\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace kelvane
