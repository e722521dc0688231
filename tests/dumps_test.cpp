// What a run leaves behind: the line that says why a dump was not written, and the old file
// left where none could be written whole.
#include "backends/headless/dumps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "host/output_file.h"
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
  DumpFailure (*write)(VirtualPC& pc, OutputFile& out);
};

const std::vector<DumpCase> kDumps = {
    {"screenshot", [](VirtualPC& pc, OutputFile& out) { return WriteScreenshot(pc, out); }},
    {"text dump", [](VirtualPC& pc, OutputFile& out) { return WriteTextDump(pc, out); }},
    {"sound", [](VirtualPC& pc, OutputFile& out) { return WriteSound(pc, out); }},
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each dump takes the old file's place whole, or says in one line why it could not, the old
// file kept.
TEST_F(DumpsTest, EachIsWrittenWholeOrSaysWhyNot) {
  HeadlessBackend backend;
  VirtualPC pc(backend);
  for (const DumpCase& dump : kDumps) {
    SCOPED_TRACE(dump.name);
    const std::string file = (dir_ / "out").string();
    {
      std::ofstream old(file);
      old << "old";
    }
    {
      OutputFile out(file);
      EXPECT_EQ(dump.write(pc, out), std::nullopt);
    }
    EXPECT_NE(ReadAll(file), "old");
    EXPECT_GT(fs::file_size(file), 3u);
    EXPECT_FALSE(fs::exists(file + ".part"));
    OutputFile full("/dev/full");
    EXPECT_EQ(dump.write(pc, full), "cannot write /dev/full: no space left on the device");
  }
}

// A sound longer than a WAV file holds (13 h 31 min 35 s at 44.1 kHz) is refused, saying so,
// and the old file is left as it was.
TEST_F(DumpsTest, ASoundTooLongForAWavFileSaysSoAndLeavesTheOldFile) {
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
    {
      std::ofstream old(path);
      old << "old";
    }
    OutputFile out(path);
    EXPECT_EQ(WriteSound(pc, out), "cannot write " + path + ": " + c.length +
                                       " of sound, more than a WAV file holds (13 h 31 min 35 s)");
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_FALSE(fs::exists(path + ".part"));
  }
  // Just within the bound, it fits (written, it would take 4 GB).
  SoundQueue q;
  q.Add(48694, 440, 1);
  EXPECT_TRUE(q.FitsInWav());
}

}  // namespace
}  // namespace kelvane
