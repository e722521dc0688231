#include "screen/instructions.h"

#include <cmath>
#include <string>

#include "model/angles.h"
#include "platform/elementary.h"
#include "platform/numbers.h"
#include "screen/game.h"
#include "screen/instruction_text.h"
#include "screen/keyboard_commands.h"

namespace kelvane {

namespace {

// Prints one row of the pages by its markup.
void PrintInstructionRow(VirtualPC& pc, const InstructionRow& entry) {
  const std::string_view t = entry.text;
  pc.MoveCursor(entry.row, 1);
  if (!t.empty() && t[0] == '^') {
    // A key: " K " and then its explanation.
    std::string line = " ";
    if (t.size() > 1) line += t[1];
    line += ' ';
    if (t.size() > 2) line += t.substr(2);
    pc.PrintText(line);
  } else if (!t.empty() && t[0] == '\\') {
    pc.PrintText(std::string(t.substr(1)));
  } else {
    const int column = RoundToInt(40.0f - static_cast<float>(t.size()) / 2.0f);
    pc.MoveCursor(entry.row, column);
    pc.PrintText(std::string(t));
  }
}

// The pages take the blocks strictly in order.
class BlockReader {
 public:
  void ShowNext(Game& g) {
    for (const InstructionRow& entry : InstructionBlock(next_)) PrintInstructionRow(g.pc, entry);
    ++next_;
  }

 private:
  int next_ = 1;
};

// Draws from the last point drawn by a rounded offset.
void LineBy(VirtualPC& pc, float dx, float dy) {
  pc.LineTo(pc.LastX() + RoundNearest(dx), pc.LastY() + RoundNearest(dy), 1);
}

// A single point, which also becomes the last point drawn.
void SinglePoint(VirtualPC& pc, long x, long y) {
  pc.Line(x, y, x, y, 1);
}

void HelmPicture(Game& g, float v) {
  g.st.workAngle = v;
  DrawHelmPicture(g);
}

void HullPicture(Game& g, int x, int y) {
  g.st.textX = x;
  g.st.textY = y;
  DrawHullPicture(g);
}

void RudderPicture(Game& g, int x, int y, float a) {
  g.st.textX = x;
  g.st.textY = y;
  g.st.workAngle = a;
  DrawRudderPicture(g);
}

void SailPicture(Game& g, int x, int y, float a, float full, float plan) {
  g.st.textX = x;
  g.st.textY = y;
  g.st.workAngle = a;
  g.st.workY = full;
  g.st.workValue = plan;
  DrawSailPicture(g);
}

// The three sail plans side by side, at course row y.
void SailPlans(Game& g, int y, float full) {
  for (int p = 1; p <= 3; ++p) {
    const int x = 200 * p - 100;
    HullPicture(g, x, y);
    SailPicture(g, x, y, kPi / 4.0f, full, static_cast<float>(p));
  }
}

// Sailing to windward: a wedge pushed up an inclined plane by a force at right angles to it.
void WedgeDrawing(VirtualPC& pc) {
  pc.Line(200, 95, 440, 70, 1);  // the inclined plane
  pc.Line(270, 87, 370, 65, 1);  // the wedge
  pc.LineTo(370, 77, 1);
  pc.Line(320, 70, 320, 60, 1);  // the force
  pc.Line(315, 67, 320, 70, 1);
  pc.LineTo(325, 67, 1);
  pc.Line(390, 69, 420, 66, 1);  // the way the wedge moves
  pc.Line(415, 64, 420, 66, 1);
  pc.LineTo(416, 69, 1);
}

// A boom pulled in tight with its sail billowing out to a wider angle.
void TensionDrawing(VirtualPC& pc) {
  pc.Circle(200, 137, 200, 1, kPi * 1.7f, 0.0, 0.1);         // the sail
  pc.Circle(313, 137, 70, 1, kPi * 1.2f, kPi * 1.5f, 0.25);  // the angle
  pc.Line(400, 137, 255, 147, 1);                            // the boom, pulled in tight
  pc.Line(460, 137, 300, 160, 1);  // the set of the sail: its tension angle
  pc.Line(300, 137, 480, 137, 1);  // the centre line
}

}  // namespace

void WaitForAnyKey(Game& g) {
  FlushKeys(g);
  g.st.keyText = g.pc.WaitKeys(1);
  g.st.keyIndex = g.st.keyText.empty() ? 0 : static_cast<unsigned char>(g.st.keyText[0]);
}

void DrawHelmPicture(Game& g) {
  VirtualPC& pc = g.pc;
  const float v = g.st.workAngle;
  const float yv = 50.0f * v;
  const float up = kPi / 2.0f;
  pc.Line(270, 77 + yv, 370, 77 + yv, 1);                  // the water line
  pc.Circle(320, 75 + yv, 10, 1, -kPi, -2.0f * kPi, 0.5);  // the hull from astern
  pc.Line(320, 75 + yv, 320 + RoundNearest(36 * Cos(up)), 75 + yv + RoundNearest(-18 * Sin(up)),
          1);                              // the mast
  pc.Line(320, 72 + yv, 350, 72 + yv, 1);  // the boom
  if (v != 0) {
    // The mainsail, from the boom end to the masthead.
    pc.LineTo(RoundNearest(320 + 36 * Cos(up)), RoundNearest(50 * v + 75 - 18 * Sin(up)), 1);
  }
}

void DrawHullPicture(Game& g) {
  VirtualPC& pc = g.pc;
  const int x = g.st.textX;
  const float y = static_cast<float>(g.st.textY);
  const long mastY = RoundNearest(y / 2.0f);
  pc.Circle(x, mastY, 2, 1);  // the mast
  pc.Paint(x, mastY, 1, 1);
  SinglePoint(pc, x, RoundNearest((y + 30.0f) / 2.0f));  // the middle of the transom
  LineBy(pc, -10, 0);
  LineBy(pc, 60 * Cos(1.4f), -30 * Sin(1.4f));    // up to the bow
  LineBy(pc, 60 * Cos(-1.4f), -30 * Sin(-1.4f));  // back to the transom
  LineBy(pc, -10, 0);
}

void DrawRudderPicture(Game& g) {
  VirtualPC& pc = g.pc;
  const float y = static_cast<float>(g.st.textY);
  const float a = g.st.workAngle;
  SinglePoint(pc, g.st.textX, RoundNearest((y + 27.0f) / 2.0f));
  LineBy(pc, 0, 3);  // the stock
  // The blade is shown at twice the rudder angle.
  LineBy(pc, 6 * Sin(2 * a), 3 * Cos(2 * a));
}

void DrawSailPicture(Game& g) {
  VirtualPC& pc = g.pc;
  const int x = g.st.textX;
  const float y = static_cast<float>(g.st.textY);
  const float a = g.st.workAngle;
  const float full = g.st.workY;
  const long plan = RoundNearest(g.st.workValue);
  const long mastY = RoundNearest(y / 2.0f);

  pc.Line(x, mastY, x + RoundNearest(36 * Sin(a)), mastY + RoundNearest(18 * Cos(a)),
          1);                                                        // the boom
  if (full >= 0) pc.LineTo(x, RoundNearest((y + 30.0f) / 2.0f), 1);  // the main sheet
  if (plan == 1) {
    SinglePoint(pc, x, RoundNearest((y - 28.0f) / 2.0f));  // the bow
    LineBy(pc, 30 * Sin(a), 15 * Cos(a));                  // the jib's foot
    if (full >= 0) pc.LineTo(x, mastY, 1);                 // the jib sheet
  } else if (plan == 3) {
    // The spinnaker ahead of the mast: a closed sector when full, a bare arc when slack.
    float s = kPi / 4.0f;
    float e = 3.0f * kPi / 4.0f;
    if (full < 0) {
      s = -s;
      e = -e;
    }
    pc.Circle(x, mastY, 35, 1, -s, -e, 0.5);
  }
}

void ShowInstructions(Game& g) {
  VirtualPC& pc = g.pc;
  BlockReader blocks;

  // Page 1: the keys.
  pc.ClearScreen();
  blocks.ShowNext(g);
  WaitForAnyKey(g);

  // Page 2: the keyboard buffer.
  pc.ClearScreen();
  blocks.ShowNext(g);
  WaitForAnyKey(g);

  // Page 3: the console's helm view without and with the mainsail.
  pc.ClearScreen();
  blocks.ShowNext(g);
  HelmPicture(g, 0);
  blocks.ShowNext(g);
  HelmPicture(g, 1);
  blocks.ShowNext(g);
  WaitForAnyKey(g);

  // Page 4: the sail plans full and slack, and the ten tension angles.
  pc.ClearScreen();
  blocks.ShowNext(g);
  SailPlans(g, 120, 1);
  blocks.ShowNext(g);
  SailPlans(g, 240, -1);
  blocks.ShowNext(g);
  // The ten tensions stand 64 pixels apart from x 32, as the page has always placed them: the
  // tenth, at x 608, lets its boom out square to the hull, 36 pixels, and the screen ends at
  // 639, so its last pixels and the main sheet's far end are cut off there. Kept so.
  for (int k = 0; k <= 9; ++k) {
    pc.MoveCursor(21, 8 * k + 2);
    pc.PrintNumber(static_cast<float>(k));
    HullPicture(g, 64 * k + 32, 340);
    SailPicture(g, 64 * k + 32, 340, static_cast<float>(k) * kPi / 18.0f, 1, 1);
  }
  blocks.ShowNext(g);
  WaitForAnyKey(g);

  // Page 5: the rudder, four steps to each side.
  pc.ClearScreen();
  blocks.ShowNext(g);
  for (int k = 0; k <= 4; ++k) {
    HullPicture(g, 128 * k + 64, 150);
    RudderPicture(g, 128 * k + 64, 150, static_cast<float>(k) * kPi * 0.0625f);
  }
  blocks.ShowNext(g);
  for (int k = 0; k <= 4; ++k) {
    HullPicture(g, 128 * k + 64, 300);
    RudderPicture(g, 128 * k + 64, 300, -static_cast<float>(k) * kPi * 0.0625f);
  }
  blocks.ShowNext(g);
  WaitForAnyKey(g);

  // Page 6: tacking.
  pc.ClearScreen();
  blocks.ShowNext(g);
  WedgeDrawing(pc);
  blocks.ShowNext(g);
  WaitForAnyKey(g);

  // Page 7: tension and the shape of the sail.
  pc.ClearScreen();
  blocks.ShowNext(g);
  TensionDrawing(pc);
  WaitForAnyKey(g);

  // Page 8: rounding the marks; the options follow.
  pc.ClearScreen();
  blocks.ShowNext(g);
  WaitForAnyKey(g);
}

}  // namespace kelvane
