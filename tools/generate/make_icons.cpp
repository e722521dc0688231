// Draws the game's icon (desktop/yacht_icon.cpp) at the usual desktop sizes as one-bit PNG
// files, kelvane-SIZE.png (192 and 512 for the web page's manifest), and as kelvane.svg.
//
// Usage: make_icons [DIR]   (DIR defaults to the current directory)
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "backends/headless/png_file.h"
#include "desktop/yacht_icon.h"

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  bool ok = true;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 192, 256, 512}) {
    const std::string path = dir + "/kelvane-" + std::to_string(size) + ".png";
    if (!kelvane::WritePngFile(path, size, size, kelvane::DrawYachtIcon(size),
                               kelvane::PngPixels::kOneBitGrey)) {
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
