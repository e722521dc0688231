// Draws the game's icon (desktop/yacht_icon.cpp) at the usual desktop sizes as one-bit PNG
// files, kelvane-SIZE.png, and as kelvane.svg.
//
// Usage: make_icons [DIR]   (DIR defaults to the current directory)
#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/yacht_icon.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A one-bit greyscale PNG: 0 black, 1 white.
bool WriteOneBitPng(const std::string& path, int size, const std::vector<uint8_t>& pixels) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_bytep> rows(size);
  for (int y = 0; y < size; ++y) {
    rows[y] = const_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y) * size);
  }
  // libpng reports a failed write by jumping back here; nothing with a destructor is live
  // between this point and the writes below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, size, size, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_packing(png);  // one byte a pixel in, eight pixels a byte in the file
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  bool ok = true;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string path = dir + "/kelvane-" + std::to_string(size) + ".png";
    if (!WriteOneBitPng(path, size, kelvane::DrawYachtIcon(size))) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  const std::string svgPath = dir + "/kelvane.svg";
  std::ofstream svg(svgPath, std::ios::binary);
  svg << kelvane::YachtIconSvg(256);
  svg.close();
  if (!svg) {
    std::fprintf(stderr, "make_icons: cannot write %s\n", svgPath.c_str());
    ok = false;
  }
  return ok ? 0 : 1;
}
