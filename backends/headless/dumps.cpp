#include "backends/headless/dumps.h"

#ifndef KELVANE_NO_PNG
#include <png.h>
#endif

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "screen/platform/virtual_pc.h"

namespace kelvane {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

#ifdef KELVANE_NO_PNG
// A build without libpng (the WebAssembly one) writes no pictures.
bool WritePng(const std::string&, int, int, const std::vector<uint8_t>&) {
  return false;
}
#else
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) {
    rows[y] = const_cast<png_bytep>(rgb.data() + static_cast<std::size_t>(y) * width * 3);
  }
  // libpng reports a failed write by jumping back here; nothing with a destructor is live
  // between this point and the writes below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0;
}
#endif

}  // namespace

std::string TextDump(const VirtualPC& pc) {
  std::string out;
  for (int row = 1; row <= VirtualPC::kRows; ++row) {
    std::string text = pc.TextRow(row);
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    out += text;
    out += '\n';
  }
  return out;
}

bool WriteScreenshot(const VirtualPC& pc, const std::string& path) {
  const std::vector<uint8_t> rgb = pc.RenderRGB();
  if (rgb.size() != static_cast<std::size_t>(VirtualPC::kWidth) * VirtualPC::kHeight * 3) {
    return false;
  }
  return WritePng(path, VirtualPC::kWidth, VirtualPC::kHeight, rgb);
}

bool WriteTextDump(const VirtualPC& pc, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << TextDump(pc);
  out.close();
  return static_cast<bool>(out);
}

bool WriteSound(VirtualPC& pc, const std::string& path) {
  return pc.Sound().WriteWav(path);
}

}  // namespace kelvane
