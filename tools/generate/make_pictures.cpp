// Draws the game's two background pictures with the virtual PC's own primitives and writes
// them in the picture format:
//   PAGE1.HVN  the course map's background: frame, title, the wind at the start, legend;
//   PAGE3.HVN  the race screen's background: the three buoys and the console's frames and
//              labels.
// Labels are drawn in the game's vector font, read from ASCS11.GRP in the same directory.
//
// Usage: make_pictures [DIR]   (DIR defaults to the current directory)
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/picture_file.h"
#include "platform/platform_error.h"
#include "platform/virtual_pc.h"

namespace kelvane {
namespace {

// Nothing to show and no time to keep: the pictures are drawn in memory only.
class SilentBackend : public Backend {
 public:
  void Attach(VirtualPC&) override {}
  double Now() override { return 0; }
  void Sleep(double) override {}
  void Poll() override {}
  void KeyWanted(bool) override { throw PlatformError("make_pictures reads no keys"); }
};

constexpr int kAdvance = 6;  // every glyph of the font moves the pen 6 units on

class Painter {
 public:
  Painter(VirtualPC& pc, std::vector<std::string> glyphs) : pc_(pc), glyphs_(std::move(glyphs)) {}

  // Text in the vector font with its pen row at y; scale 4 is one unit a pixel.
  void Text(const std::string& text, int x, int y, int scale = 4) {
    pc_.Draw("S" + std::to_string(scale) + "C1A0BM" + std::to_string(x) + "," + std::to_string(y));
    for (char c : text) pc_.Draw(glyphs_.at(static_cast<std::size_t>(c - 32)));
    pc_.Draw("S4");
  }

  // Text centred on column cx.
  void CentredText(const std::string& text, int cx, int y, int scale = 4) {
    const int width = static_cast<int>(text.size()) * kAdvance * scale / 4 - scale / 4;
    Text(text, cx - width / 2, y, scale);
  }

 private:
  VirtualPC& pc_;
  std::vector<std::string> glyphs_;
};

// --- The course map's background ---------------------------------------------------------
//
// The game traces the course over the left panel (x 40..364, y 20..155) and writes its
// question along the bottom (y 178..199), so the picture keeps clear of both.

void ArrowDown(VirtualPC& pc, int x, int top, int bottom) {
  pc.Line(x, top, x, bottom);
  pc.Line(x + 1, top, x + 1, bottom);
  pc.Line(x - 6, bottom - 6, x, bottom);
  pc.Line(x + 7, bottom - 6, x + 1, bottom);
  // The feathers at the tail.
  pc.Line(x - 4, top - 4, x, top);
  pc.Line(x + 5, top - 4, x + 1, top);
}

void Waves(VirtualPC& pc, int x, int y) {
  pc.Draw("C1BM" + std::to_string(x) + "," + std::to_string(y) + "E1R1F1R1E1");
}

void DrawCourseMapBackground(VirtualPC& pc, Painter& paint) {
  // A double frame, and the panel on the right.
  pc.Box(0, 0, 639, 174);
  pc.Box(3, 2, 636, 172);
  pc.Line(384, 2, 384, 172);
  pc.Line(387, 2, 387, 172);

  // The title, three times the size of the labels and drawn twice for a bold stroke.
  paint.CentredText("KELVANE", 512, 36, 12);
  paint.CentredText("KELVANE", 513, 36, 12);
  paint.CentredText("A MATCH RACE FOR TWO YACHTS", 512, 50);
  pc.Line(412, 55, 612, 55);

  // The wind at the start blows from the top of the screen towards the bottom.
  paint.CentredText("THE WIND", 512, 72);
  ArrowDown(pc, 511, 80, 118);
  paint.CentredText("BLOWS FROM THE TOP", 512, 132);
  paint.CentredText("OF THE CHART", 512, 141);

  // How the marks are rounded.
  pc.Line(412, 146, 612, 146);
  paint.CentredText("ROUND EVERY BUOY", 512, 158);
  paint.CentredText("TURNING TO THE LEFT", 512, 167);

  // A little open water inside the course.
  Waves(pc, 300, 110);
  Waves(pc, 240, 135);
  Waves(pc, 330, 140);
  Waves(pc, 150, 95);
  Waves(pc, 16, 100);
}

// --- The race screen's background ---------------------------------------------------------
//
// The course is drawn by the race; the picture carries the buoys and the console's frame and
// labels, placed clear of everything the console writes: helm views (y 53..80, 133..160), plan
// views (x 503..614, y 80..118 and 160..198), the speed, rudder, tension and echo cells, the
// wind arrow round (570, 18) with its speed on row 4, and the race's text rows in columns
// 1..62.

void Buoy(VirtualPC& pc, int x, int y) {
  pc.Circle(x, y, 3, 1);
}

void BoatPanel(Painter& paint, int b) {
  const int top = 80 * b;  // the plan view's top edge
  paint.Text(b == 1 ? "BOAT 1" : "BOAT 2", 506, top - 29);
  paint.Text("KN", 618, top + 7);    // beside the speed row
  paint.Text("RUD", 617, top + 15);  // over the rudder setting
  paint.Text("TEN", 617, top + 39);  // under the tension digit
}

void DrawRaceBackground(VirtualPC& pc, Painter& paint) {
  Buoy(pc, 350, 50);
  Buoy(pc, 150, 50);
  Buoy(pc, 150, 150);

  // Light marks outside the course boundary, down the left edge.
  for (int y = 50; y <= 150; y += 50) pc.Line(0, y, 3, y);

  // The console's frame, with the wind on top and a section for each yacht.
  pc.Box(502, 0, 639, 199);
  pc.Line(502, 42, 639, 42);
  pc.Line(502, 121, 639, 121);
  paint.Text("WIND", 506, 16);
  paint.Text("KNOTS", 505, 40);
  BoatPanel(paint, 1);
  BoatPanel(paint, 2);
}

bool WritePicture(const VirtualPC& pc, const std::string& path) {
  const std::vector<uint8_t> bytes = EncodePicture(pc);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int Run(const std::string& dir) {
  SilentBackend backend;
  PlatformOptions options;
  options.dataDir = dir;
  VirtualPC pc(backend, options);
  Painter paint(pc, pc.ReadTextItems("ASCS11.GRP", 95));

  pc.SetGraphicsMode();
  DrawCourseMapBackground(pc, paint);
  if (!WritePicture(pc, dir + "/PAGE1.HVN")) return 1;

  pc.ClearScreen();
  DrawRaceBackground(pc, paint);
  if (!WritePicture(pc, dir + "/PAGE3.HVN")) return 1;
  return 0;
}

}  // namespace
}  // namespace kelvane

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  try {
    return kelvane::Run(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_pictures: %s\n", e.what());
    return 1;
  }
}
