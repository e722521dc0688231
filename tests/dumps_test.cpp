// What a run leaves behind: the line that says why a dump was not written, and no file left
// where none could be written whole.
#include "backends/headless/dumps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/virtual_pc.h"

namespace kelvane {
namespace {

namespace fs = std::filesystem;

class DumpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string dir = ::testing::TempDir() + "kelvane_dumps_XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

struct DumpCase {
  std::string name;
  DumpFailure (*write)(VirtualPC& pc, const std::string& path);
};

const std::vector<DumpCase> kDumps = {
    {"screenshot", [](VirtualPC& pc, const std::string& p) { return WriteScreenshot(pc, p); }},
    {"text dump", [](VirtualPC& pc, const std::string& p) { return WriteTextDump(pc, p); }},
    {"sound", [](VirtualPC& pc, const std::string& p) { return WriteSound(pc, p); }},
};

TEST_F(DumpsTest, EachIsWrittenOrSaysWhyNot) {
  HeadlessBackend backend;
  VirtualPC pc(backend);
  fs::create_directories(dir_ / "folder");
  for (const DumpCase& dump : kDumps) {
    SCOPED_TRACE(dump.name);
    const std::string file = (dir_ / "out").string();
    EXPECT_EQ(dump.write(pc, file), std::nullopt);
    EXPECT_TRUE(fs::is_regular_file(file));
    fs::remove(file);
    const std::string folder = (dir_ / "folder").string();
    EXPECT_EQ(dump.write(pc, folder), "cannot write " + folder + ": it is a directory");
    const std::string missing = (dir_ / "no-such-folder" / "out").string();
    EXPECT_EQ(dump.write(pc, missing), "cannot write " + missing);
  }
}

// A sound longer than a WAV file holds (13 h 31 min 35 s at 44.1 kHz) is refused, saying so,
// and no empty file is left behind.
TEST_F(DumpsTest, ASoundTooLongForAWavFileSaysSoAndLeavesNoFile) {
  struct Case {
    double start;  // of a one-second tone
    std::string length;
  };
  const std::vector<Case> cases = {
      {48695, "13 h 31 min 36 s"},
      {50000, "13 h 53 min 21 s"},
      {1e300, "over a billion hours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    HeadlessBackend backend;
    VirtualPC pc(backend);
    pc.Sound().Add(c.start, 440, 1);
    const std::string path = (dir_ / "s.wav").string();
    EXPECT_EQ(WriteSound(pc, path), "cannot write " + path + ": " + c.length +
                                        " of sound, more than a WAV file holds (13 h 31 min 35 s)");
    EXPECT_FALSE(fs::exists(path));
  }
  // Just within the bound, it fits (written, it would take 4 GB).
  SoundQueue q;
  q.Add(48694, 440, 1);
  EXPECT_TRUE(q.FitsInWav());
}

}  // namespace
}  // namespace kelvane
