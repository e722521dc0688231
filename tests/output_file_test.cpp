// The files written for the user: refused with the reason when they cannot be made, put in
// place only when whole, the old file kept otherwise, NAME.part left by a crash, links written
// through, and devices, pipes and the program's own streams written where they stand.
#include "host/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/small_disk.h"
#include "tests/temp_folder.h"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using testing::SmallDisk;
using testing::TempFolder;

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

// Every name in the folder and the folders in it.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.insert(entry.path().lexically_relative(folder).string());
  }
  return names;
}

// The message an output that cannot be made gives, or "" when it was made.
std::string Refusal(const std::string& path) {
  try {
    OutputFile out(path);
    return "";
  } catch (const OutputError& error) {
    return error.what();
  }
}

struct Unmakeable {
  std::string name;
  std::function<void(const fs::path&)> setUp;  // in the test's folder
  std::string path;                            // in the test's folder, unless it begins with /
  std::string reason;                          // what the message ends with
  bool byRoot = true;                          // root is refused too
};

void PrintTo(const Unmakeable& c, std::ostream* os) {
  *os << c.name;
}

class UnmakeableOutputTest : public ::testing::TestWithParam<Unmakeable> {};

// Each is refused in one line with its reason, and nothing is left made.
TEST_P(UnmakeableOutputTest, IsRefusedSayingWhyAndMakesNothing) {
  const Unmakeable& c = GetParam();
  if (!c.byRoot && geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  TempFolder folder("kelvane_output_refused");
  if (c.setUp) c.setUp(folder.Path());
  const std::set<std::string> before = Listing(folder.Path());
  const std::string path = c.path.empty() || c.path[0] == '/' ? c.path : folder.File(c.path);
  const std::string said = Refusal(path);
  EXPECT_EQ(said, path.empty() ? c.reason : "cannot write " + path + ": " + c.reason);
  EXPECT_EQ(Listing(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, UnmakeableOutputTest,
    ::testing::Values(Unmakeable{"empty", nullptr, "", "cannot write a file with an empty name"},
                      Unmakeable{"no_folder", nullptr, "nodir/x", "no such folder"},
                      Unmakeable{"directory",
                                 [](const fs::path& d) { fs::create_directory(d / "d"); }, "d",
                                 "it is a directory"},
                      Unmakeable{"directory_by_link",
                                 [](const fs::path& d) {
                                   fs::create_directory(d / "d");
                                   fs::create_symlink("d", d / "link");
                                 },
                                 "link", "it is a directory"},
                      Unmakeable{"file_as_folder", [](const fs::path& d) { Put(d / "f", "f"); },
                                 "f/x", "a part of its path is not a folder"},
                      Unmakeable{"link_loop",
                                 [](const fs::path& d) {
                                   fs::create_symlink("b", d / "a");
                                   fs::create_symlink("a", d / "b");
                                 },
                                 "a", "too many symbolic links"},
                      Unmakeable{"closed_stream", nullptr, "/dev/fd/917", "no such stream is open"},
                      Unmakeable{"folder_without_permission",
                                 [](const fs::path& d) {
                                   fs::create_directory(d / "ro");
                                   fs::permissions(d / "ro",
                                                   fs::perms::owner_read | fs::perms::owner_exec);
                                 },
                                 "ro/x", "permission denied", false},
                      Unmakeable{"protected_file",
                                 [](const fs::path& d) {
                                   Put(d / "kept", "kept");
                                   fs::permissions(d / "kept", fs::perms::owner_read);
                                 },
                                 "kept", "permission denied", false}),
    [](const ::testing::TestParamInfo<Unmakeable>& info) { return info.param.name; });

// A folder where the output's NAME.part would go is no file of the program's to replace.
TEST(OutputFileTest, AFolderInThePlaceOfItsPartIsNamed) {
  TempFolder folder("kelvane_output_in_the_way");
  fs::create_directory(folder.Path() / "x.part");
  EXPECT_EQ(Refusal(folder.File("x")), "cannot write " + folder.File("x") + ": " +
                                           folder.File("x.part") +
                                           " is in the way and is no file of the program's own");
}

TEST(OutputFileTest, AReadOnlyFileSystemIsSaidSo) {
  TempFolder folder("kelvane_output_read_only");
  const SmallDisk disk(folder.Path() / "ro", "16k", true);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  EXPECT_EQ(Refusal(folder.File("ro/x")),
            "cannot write " + folder.File("ro/x") + ": the file system is read-only");
}

// Until it is put in place, the old file stands as it was and the new one is NAME.part; once
// it is, the new one has the old one's place and permissions.
TEST(OutputFileTest, CommitPutsTheWholeFileInPlaceWithTheOldPermissions) {
  TempFolder folder("kelvane_output_commit");
  const std::string path = folder.File("t.jsonl");
  Put(path, "old");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  OutputFile out(path);
  EXPECT_FALSE(out.Direct());
  EXPECT_EQ(out.WritePath(), path + ".part");
  out.Stream() << "new";
  out.Stream().flush();
  EXPECT_EQ(ReadAll(path), "old");
  EXPECT_EQ(ReadAll(path + ".part"), "new");
  EXPECT_EQ(out.Commit(), std::nullopt);
  EXPECT_EQ(ReadAll(path), "new");
  EXPECT_FALSE(fs::exists(path + ".part"));
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// An output ended without being put in place, on purpose or because its owner went away
// (an error thrown past it), leaves the old file and no NAME.part; one left by a run that was
// killed is replaced by the next.
TEST(OutputFileTest, AnOutputNotPutInPlaceLeavesTheOldFile) {
  const std::vector<std::pair<std::string, std::function<void(OutputFile&)>>> endings = {
      {"discarded", [](OutputFile& out) { out.Discard(); }},
      {"dropped", [](OutputFile&) {}},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    TempFolder folder("kelvane_output_discard");
    const std::string path = folder.File("r.keys");
    Put(path, "old");
    Put(path + ".part", "left by a killed run");
    {
      OutputFile out(path);
      EXPECT_EQ(ReadAll(path + ".part"), "");
      out.Stream() << std::string(100000, 'x');
      end(out);
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_FALSE(fs::exists(path + ".part"));
  }
}

// A crash (here a process that ends without its destructors) leaves what was flushed as
// NAME.part and the old file untouched.
TEST(OutputFileTest, ACrashLeavesNamePartAndTheOldFile) {
  TempFolder folder("kelvane_output_crash");
  const std::string path = folder.File("r.keys");
  Put(path, "old");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* out = new OutputFile(path);
    out->Stream() << "{version 1}\n{clock 12:00:00}\n";
    out->Stream().flush();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(ReadAll(path), "old");
  EXPECT_EQ(ReadAll(path + ".part"), "{version 1}\n{clock 12:00:00}\n");
}

// A symbolic link is written through: the file it names is replaced (or made), the link stays.
TEST(OutputFileTest, ALinkIsWrittenThrough) {
  for (const bool targetExists : {true, false}) {
    SCOPED_TRACE(targetExists);
    TempFolder folder("kelvane_output_link");
    fs::create_directory(folder.Path() / "real");
    if (targetExists) Put(folder.Path() / "real" / "t.jsonl", "old");
    fs::create_symlink("real/t.jsonl", folder.Path() / "link");
    OutputFile out(folder.File("link"));
    EXPECT_EQ(out.WritePath(), folder.File("real/t.jsonl.part"));
    out.Stream() << "new";
    EXPECT_EQ(out.Commit(), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link"));
    EXPECT_EQ(ReadAll(folder.Path() / "real" / "t.jsonl"), "new");
    EXPECT_EQ(Listing(folder.Path()), (std::set<std::string>{"link", "real", "real/t.jsonl"}));
  }
}

// A device takes several outputs at once; a pipe is written as it stands; the program's own
// open stream is written where it stands, after what was written to it before.
TEST(OutputFileTest, DevicesPipesAndOwnStreamsAreWrittenDirectly) {
  TempFolder folder("kelvane_output_direct");
  {
    OutputFile a("/dev/null");
    OutputFile b("/dev/null");
    EXPECT_TRUE(a.Direct());
    EXPECT_EQ(a.WritePath(), "/dev/null");
    a.Stream() << "a";
    b.Stream() << "b";
    EXPECT_EQ(a.Commit(), std::nullopt);
    EXPECT_EQ(b.Commit(), std::nullopt);
  }
  const std::string fifo = folder.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    OutputFile out(fifo);
    EXPECT_TRUE(out.Direct());
    out.Stream() << "through the pipe";
    EXPECT_EQ(out.Commit(), std::nullopt);
  }
  char got[64] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 16);
  EXPECT_EQ(std::string(got), "through the pipe");
  close(reader);

  const std::string file = folder.File("stream.txt");
  const int stream = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(stream, 0);
  ASSERT_EQ(write(stream, "a", 1), 1);
  for (const std::string& name :
       {"/dev/fd/" + std::to_string(stream), "/proc/self/fd/" + std::to_string(stream)}) {
    OutputFile out(name);
    EXPECT_TRUE(out.Direct()) << name;
    out.Stream() << "b";
    EXPECT_EQ(out.Commit(), std::nullopt);
  }
  ASSERT_EQ(write(stream, "c", 1), 1);
  close(stream);
  EXPECT_EQ(ReadAll(file), "abbc");
  EXPECT_EQ(Listing(folder.Path()), (std::set<std::string>{"fifo", "stream.txt"}));
}

// Checking an output makes nothing and opens no pipe (its reader would see its end).
TEST(OutputFileTest, CheckMakesNothing) {
  TempFolder folder("kelvane_output_check");
  const std::string fifo = folder.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  OutputFile::Check(folder.File("c.png"));
  OutputFile::Check(fifo);  // with no reader, an opening would wait for ever
  EXPECT_EQ(Listing(folder.Path()), std::set<std::string>{"fifo"});
  EXPECT_THROW(OutputFile::Check(folder.File("nodir/c.png")), OutputError);
}

// A full disk: the write that does not fit, or the commit, says so; the old file stays as it
// was and the NAME.part that filled the disk is gone.
TEST(OutputFileTest, AFullDiskLeavesTheOldFile) {
  TempFolder folder("kelvane_output_full");
  const SmallDisk disk(folder.Path() / "small");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  for (const std::size_t size : {std::size_t{70000}, std::size_t{1} << 20}) {
    SCOPED_TRACE(size);
    const std::string path = folder.File("small/t.jsonl");
    Put(path, "old");
    OutputFile out(path);
    out.Stream() << std::string(size, 'x');
    EXPECT_EQ(out.Commit(), "cannot write " + path + ": no space left on the device");
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(Listing(folder.Path() / "small"), std::set<std::string>{"t.jsonl"});
  }
  OutputFile full("/dev/full");
  full.Stream() << "x";
  EXPECT_EQ(full.Commit(), "cannot write /dev/full: no space left on the device");
}

}  // namespace
}  // namespace kelvane
