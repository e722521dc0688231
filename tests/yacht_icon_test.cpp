// The committed icons are what the icon drawing gives (rebuild them with
// `build/make_icons desktop/icons` after changing it).
#include "desktop/yacht_icon.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

const fs::path kIcons = fs::path(KELVANE_DATA_DIR).parent_path() / "desktop" / "icons";

// The pixels of a greyscale PNG, one byte each, 1 for white; empty when it cannot be read.
std::vector<uint8_t> ReadOneBitPng(const fs::path& path, int& size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> grey(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) return {};
  if (image.width != image.height) return {};
  size = static_cast<int>(image.width);
  for (uint8_t& p : grey) p = p >= 128 ? 1 : 0;
  return grey;
}

TEST(YachtIcon, CommittedPicturesAreTheDrawing) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 192, 256, 512}) {
    int read = 0;
    const std::vector<uint8_t> file =
        ReadOneBitPng(kIcons / ("kelvane-" + std::to_string(size) + ".png"), read);
    EXPECT_EQ(read, size);
    EXPECT_TRUE(file == DrawYachtIcon(size)) << "kelvane-" << size << ".png is out of date";
  }
  std::ifstream in(kIcons / "kelvane.svg", std::ios::binary);
  std::ostringstream svg;
  svg << in.rdbuf();
  EXPECT_EQ(svg.str(), YachtIconSvg(256));
}

// White lines on black: some of the picture is drawn, most of it is not, and every line stays
// inside the icon at every size (nothing is cut off at the edges).
TEST(YachtIcon, ThinWhiteLinesInsideTheBox) {
  for (int size : {16, 32, 64, 256}) {
    const std::vector<uint8_t> pixels = DrawYachtIcon(size);
    int lit = 0;
    for (uint8_t p : pixels) lit += p;
    EXPECT_GT(lit, size) << size;
    EXPECT_LT(lit, size * size / 4) << size;
  }
  for (const IconLine& line : YachtOutline()) {
    for (const IconPoint& p : line.points) {
      EXPECT_TRUE(p.x >= 1 && p.x <= 63 && p.y >= 1 && p.y <= 63) << p.x << "," << p.y;
    }
  }
}

}  // namespace
}  // namespace kelvane
