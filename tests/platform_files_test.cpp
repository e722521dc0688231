// The data files: the font's text items and the picture files, written by each test into a
// directory of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/picture_file.h"
#include "platform/virtual_pc.h"
#include "tests/temp_folder.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using testing::CountLit;
using testing::ScriptBackend;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = testing::MakeTempFolder(std::string("kelvane_files_") + info->name());
    options_.dataDir = dir_.string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    Write(name, std::string(bytes.begin(), bytes.end()));
  }
  std::string ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const PlatformError& e) {
      return e.what();
    }
    return "(no error)";
  }

  fs::path dir_;
  PlatformOptions options_;
  ScriptBackend backend_;
};

// --- Text items ---

struct ItemsCase {
  const char* name;
  std::string text;
  int n;
  std::vector<std::string> items;
};
void PrintTo(const ItemsCase& c, std::ostream* os) {
  *os << c.name;
}

class ItemsTest : public Files, public ::testing::WithParamInterface<ItemsCase> {};

TEST_P(ItemsTest, SplitsAtCommasAndLineEndsAndTakesQuotedItemsWhole) {
  const ItemsCase& c = GetParam();
  Write("ITEMS.TXT", c.text);
  VirtualPC pc(backend_, options_);
  EXPECT_EQ(pc.ReadTextItems("ITEMS.TXT", c.n), c.items) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemsTest,
    ::testing::Values(
        ItemsCase{"commas and line ends", "BR6,U4\nE2\n", 3, {"BR6", "U4", "E2"}},
        ItemsCase{"CR LF line ends", "A\r\nB,C\r\n", 3, {"A", "B", "C"}},
        ItemsCase{"quoted commas kept",
                  "\"BM+2,-3 R1\",U2\n\"M+1,1\"\n",
                  3,
                  {"BM+2,-3 R1", "U2", "M+1,1"}},
        ItemsCase{"leading blanks skipped", "   U3 R1,  \"  D2\"\n", 2, {"U3 R1", "  D2"}},
        ItemsCase{"anything after the last item is not read", "A,B,C,D", 2, {"A", "B"}},
        ItemsCase{"a last line without its line end", "A\nB", 2, {"A", "B"}},
        ItemsCase{"empty lines hold no item", "A\n\n\r\nB\n", 2, {"A", "B"}},
        ItemsCase{"empty items between commas", "A,,B,\nC", 4, {"A", "", "B", ""}},
        ItemsCase{"an unclosed quote ends with its line", "\"U2,R1\nD3\n", 2, {"U2,R1", "D3"}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(Files, AFontOfNinetyFiveGlyphsReadsBackInOrder) {
  std::string text;
  for (int code = 32; code < 127; ++code) {
    text += "\"BM+0,-" + std::to_string(code % 7) + " BR6\"";
    text += code % 5 == 0 ? "\r\n" : ",";
  }
  text += "\"extra\"\n";
  Write("ASCS11.GRP", text);
  VirtualPC pc(backend_, options_);
  const std::vector<std::string> glyphs = pc.ReadTextItems("ASCS11.GRP", 95);
  ASSERT_EQ(glyphs.size(), 95u);
  EXPECT_EQ(glyphs.front(), "BM+0,-4 BR6");  // code 32
  EXPECT_EQ(glyphs.back(), "BM+0,-0 BR6");   // code 126
}

TEST_F(Files, MissingAndShortItemFilesNameTheFileAndTheFault) {
  VirtualPC pc(backend_, options_);
  EXPECT_EQ(ErrorOf([&] { pc.ReadTextItems("ASCS11.GRP", 95); }), "ASCS11.GRP: file not found");
  Write("ASCS11.GRP", "1,2,3,4,5,6\n7,8,9,10,11,12\n");
  EXPECT_EQ(ErrorOf([&] { pc.ReadTextItems("ASCS11.GRP", 95); }),
            "ASCS11.GRP: only 12 of 95 items");
}

// --- Pictures ---

TEST_F(Files, APictureRoundTripsThroughItsFile) {
  ScriptBackend otherBackend;
  VirtualPC drawn(otherBackend);
  drawn.Box(3, 1, 636, 198);
  drawn.Circle(320, 100, 80, 1);
  drawn.Paint(320, 100, 1, 1);
  drawn.Plot(7, 0);
  drawn.Plot(8, 199);
  const std::vector<uint8_t> file = EncodePicture(drawn);
  ASSERT_EQ(file.size(), 7u + 16384u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 7),
            (std::vector<uint8_t>{253, 0x00, 0xB8, 0, 0, 0x00, 0x40}));
  // Row 0 is even: its first byte holds x 0..7, x 7 being the least significant bit. Row 199 is
  // odd: it starts at 8192 + 99 * 80, and x 8 is the top bit of its second byte.
  EXPECT_EQ(file[7 + 0], 0x01);
  EXPECT_EQ(file[7 + 8192 + 99 * 80 + 1], 0x80);
  EXPECT_EQ(file[7 + 8192 + 1 * 80 + 0], 0x10);  // row 3: the box's left side at x 3

  Write("PAGE3.HVN", file);
  VirtualPC loaded(backend_, options_);
  loaded.LoadPicture("PAGE3.HVN");
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(loaded.Pixel(x, y), drawn.Pixel(x, y)) << x << "," << y;
}

// A data path that is no readable plain file, or one larger than any valid file of its kind,
// is refused with a message that begins with the file's name, before anything is read into
// memory.
TEST_F(Files, DataPathsThatAreNoPlainFileOrTooLargeAreRefused) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool picture;      // read as a picture, otherwise as the font's text items
    const char* what;  // in the message
  };
  const Case cases[] = {
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }, true, "directory"},
      {"a directory for the font", [](const fs::path& p) { fs::create_directory(p); }, false,
       "directory"},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, true,
       "not a plain file"},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false,
       "not a plain file"},
      {"a picture beyond what its length word can say",
       [](const fs::path& p) {
         std::string bytes(7 + 65536, '\0');
         bytes[0] = static_cast<char>(253);
         std::ofstream(p, std::ios::binary) << bytes;
       },
       true, "too large"},
      {"a font file of two megabytes",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(2 << 20, 'A'); },
       false, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = c.picture ? "PAGE1.HVN" : "ASCS11.GRP";
    fs::remove_all(dir_ / file);
    c.make(dir_ / file);
    VirtualPC pc(backend_, options_);
    const std::string error = ErrorOf([&] {
      if (c.picture) {
        pc.LoadPicture(file);
      } else {
        pc.ReadTextItems(file, 95);
      }
    });
    EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
  }
}

// The odd pixel rows end at byte 16192 of the picture memory: a picture that holds fewer
// bytes, or fewer than its length word says, is truncated and refused.
TEST_F(Files, APictureMustHoldEveryPixelRowAndAllItsLengthWordSays) {
  struct Case {
    const char* name;
    int held;        // bytes of picture after the header
    int lengthWord;  // what the header says
    bool loads;
  };
  const Case cases[] = {
      {"one byte short of the last odd row", 16191, 16191, false},
      {"up to the end of the last odd row", 16192, 16192, true},
      {"the whole screen memory", 16384, 16384, true},
      {"a length word beyond the file", 16384, 16385, false},
      {"a full picture that says it holds less", 16384, 16000, false},
      {"more bytes than the length word", 16390, 16384, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file(static_cast<std::size_t>(7 + c.held), 0xFF);
    file[0] = 253;
    file[5] = static_cast<uint8_t>(c.lengthWord & 0xFF);
    file[6] = static_cast<uint8_t>(c.lengthWord >> 8);
    Write("PAGE1.HVN", file);
    VirtualPC pc(backend_, options_);
    const std::string error = ErrorOf([&] { pc.LoadPicture("PAGE1.HVN"); });
    if (c.loads) {
      EXPECT_EQ(error, "(no error)");
      EXPECT_EQ(CountLit(pc, 0, 0, 639, 199), 640 * 200);
    } else {
      EXPECT_EQ(error.rfind("PAGE1.HVN: ", 0), 0u) << error;
      EXPECT_EQ(CountLit(pc, 0, 0, 639, 199), 0);  // the screen is left alone
    }
  }
}

TEST_F(Files, BadPicturesNameTheFile) {
  VirtualPC pc(backend_, options_);
  pc.Plot(5, 5);
  EXPECT_EQ(ErrorOf([&] { pc.LoadPicture("PAGE1.HVN"); }), "PAGE1.HVN: file not found");

  std::vector<uint8_t> badMark(7 + 16384, 0);
  badMark[0] = 254;
  badMark[6] = 0x40;
  Write("PAGE1.HVN", badMark);
  const std::string mark = ErrorOf([&] { pc.LoadPicture("PAGE1.HVN"); });
  EXPECT_EQ(mark.rfind("PAGE1.HVN: ", 0), 0u) << mark;
  EXPECT_NE(mark.find("253"), std::string::npos) << mark;

  std::vector<uint8_t> shortFile(7 + 15999, 0);
  shortFile[0] = 253;
  shortFile[6] = 0x40;  // claims 16384 bytes but holds fewer
  Write("PAGE3.HVN", shortFile);
  const std::string tooShort = ErrorOf([&] { pc.LoadPicture("PAGE3.HVN"); });
  EXPECT_EQ(tooShort.rfind("PAGE3.HVN: ", 0), 0u) << tooShort;
  EXPECT_NE(tooShort.find("truncated"), std::string::npos) << tooShort;

  Write("EMPTY.HVN", std::string());
  EXPECT_EQ(ErrorOf([&] { pc.LoadPicture("EMPTY.HVN"); }).rfind("EMPTY.HVN: ", 0), 0u);
  EXPECT_EQ(pc.Pixel(5, 5), 1);  // a refused picture leaves the screen alone
}

}  // namespace
}  // namespace kelvane
