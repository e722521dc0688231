#include "backends/headless/png_file.h"

#ifndef KELVANE_NO_PNG
#include <png.h>
#endif

#include <cstdio>
#include <memory>

namespace kelvane {

#ifdef KELVANE_NO_PNG
// A build without libpng (the WebAssembly one) writes no pictures.
bool WritePngFile(const std::string&, int, int, const std::vector<uint8_t>&, PngPixels) {
  return false;
}
#else
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool WritePngFile(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& pixels, PngPixels kind) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * (kind == PngPixels::kRgb ? 3 : 1);
  if (width <= 0 || height <= 0 || pixels.size() != rowBytes * static_cast<std::size_t>(height)) {
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y) * rowBytes);
  }
  // libpng reports a failed write by jumping back here; nothing with a destructor is live
  // between this point and the writes below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  if (kind == PngPixels::kRgb) {
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
  } else {
    png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_packing(png);  // one byte a pixel in, eight pixels a byte in the file
  }
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0;
}
#endif

}  // namespace kelvane
