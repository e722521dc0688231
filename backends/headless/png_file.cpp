#include "backends/headless/png_file.h"

#ifndef KELVANE_NO_PNG
#include <png.h>
#endif

#include "host/output_file.h"

namespace kelvane {

#ifdef KELVANE_NO_PNG
// A build without libpng (the WebAssembly one) makes no pictures.
std::optional<std::string> PngBytes(int, int, const std::vector<uint8_t>&, PngPixels) {
  return std::nullopt;
}
#else
namespace {

void Append(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void NoFlush(png_structp) {}

// libpng's own reports would be lines of their own beside the program's: a failure jumps
// back to the caller, which says what failed, and warnings are left unsaid.
[[noreturn]] void Failed(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void Unsaid(png_structp, png_const_charp) {}

}  // namespace

std::optional<std::string> PngBytes(int width, int height, const std::vector<uint8_t>& pixels,
                                    PngPixels kind) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * (kind == PngPixels::kRgb ? 3 : 1);
  if (width <= 0 || height <= 0 || pixels.size() != rowBytes * static_cast<std::size_t>(height)) {
    return std::nullopt;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Failed, Unsaid);
  if (png == nullptr) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return std::nullopt;
  }
  std::string bytes;
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y) * rowBytes);
  }
  // libpng reports a failure by jumping back here: whatever lives across the jump (the rows,
  // the bytes, which libpng only appends to) was made before it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &bytes, Append, NoFlush);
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
  return bytes;
}
#endif

bool WritePngFile(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& pixels, PngPixels kind) {
  const std::optional<std::string> bytes = PngBytes(width, height, pixels, kind);
  if (!bytes) return false;
  try {
    OutputFile out(path);
    out.Stream() << *bytes;
    return !out.Commit();
  } catch (const OutputError&) {
    return false;
  }
}

}  // namespace kelvane
