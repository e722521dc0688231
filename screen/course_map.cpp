#include "screen/course_map.h"

#include <cmath>
#include <string>

#include "model/angles.h"
#include "platform/elementary.h"
#include "platform/numbers.h"
#include "screen/game.h"
#include "screen/vector_text.h"

namespace kelvane {

namespace {

// The vector font's white pen. Copied from a string rather than assigned from a literal, which
// GCC 12 wrongly warns about (-Wrestrict) once inlined here.
const std::string kPenWhite = "1";

// The pause after each segment, so that the line is seen to grow.
constexpr long kSegmentPause = 1500;

void MarkedLine(Game& g, float ax, float ay, float bx, float by, float colour) {
  RaceState& s = g.st;
  s.pointAX = ax;
  s.pointAY = ay;
  s.pointBX = bx;
  s.pointBY = by;
  s.drawColour = colour;
  DrawMarkedLine(g);
}

// A buoy on the map: a small ring filled white.
void MapBuoy(Game& g, float x, float y) {
  g.pc.Circle(x, y, 3, 1, std::nullopt, std::nullopt, 0.5);
  g.pc.Paint(x, y, 1, 1);
}

// An arc of the course, drawn counter-clockwise from start to end (in units of Pi).
void CourseArc(Game& g, float x, float y, float radius, float start, float end) {
  g.pc.Circle(x, y, radius, 1, kPi * start, kPi * end, 0.5);
}

void Label(Game& g, const char* text, int x, int y) {
  RaceState& s = g.st;
  s.textString = text;
  s.textX = x;
  s.textY = y;
  DrawText(g);
}

}  // namespace

void DrawMarkedLine(Game& g) {
  RaceState& s = g.st;
  VirtualPC& pc = g.pc;
  const float dx = s.pointAX - s.pointBX;
  const float dy = s.pointAY - s.pointBY;
  const float d = Pow(dy * dy + dx * dx, 0.5f);
  long n = WholePart(d / 10.0f);
  if (n == 0) return;
  if (n % 2 == 0) ++n;  // always an odd number of segments

  const long ax = RoundNearest(s.pointAX);
  const long ay = RoundNearest(s.pointAY);
  pc.PenLine(ax, ay, ax, ay, 1);
  for (long i = 1; i <= n; ++i) {
    const float fi = static_cast<float>(i);
    const float fn = static_cast<float>(n);
    s.workX = s.pointAX + (fi * (s.pointBX - s.pointAX)) / fn;
    s.workY = s.pointAY + (fi * (s.pointBY - s.pointAY)) / fn;
    pc.PenLineTo(RoundNearest(s.workX), RoundNearest(s.workY), RoundToInt(std::fabs(s.drawColour)));
    if (s.drawColour > -1) {
      s.drawColour += 1;
      if (s.drawColour > 1) s.drawColour = 0;
    }
    pc.BusyWait(kSegmentPause);
  }
  // The last segment already ends at B: a dashed line started white clears its end pixel.
  pc.PenLineTo(RoundNearest(s.pointBX), RoundNearest(s.pointBY),
               RoundToInt(std::fabs(s.drawColour)));
}

void ShowCourseMap(Game& g) {
  RaceState& s = g.st;
  VirtualPC& pc = g.pc;
  pc.ClearScreen();
  pc.LoadPicture("PAGE1.HVN");

  s.textColour = kPenWhite;
  Label(g, "STUDY THE COURSE CLOSELY", 15, 185);

  // The start: the buoy at the west end of the dashed start line.
  MapBuoy(g, 100, 155);
  MarkedLine(g, 100, 155, 160, 155, 1);
  s.textColour = "1,1,1,0,2,4";
  Label(g, "Start", 120, 154);

  // The course, in the order it is sailed, in solid lines.
  s.drawColour = -1;
  MarkedLine(g, 100, 155, 310, 50, -1);
  CourseArc(g, 282, 38, 36, 1.75f, 0.5f);
  MarkedLine(g, 282, 20, 80, 20, -1);
  CourseArc(g, 80, 40, 40, 0.5f, 1.0f);
  MarkedLine(g, 40, 40, 40, 140, -1);
  CourseArc(g, 70, 140, 30, 1.0f, 1.75f);
  MarkedLine(g, 90, 151, 294, 49, -1);
  CourseArc(g, 275, 40, 25, 1.75f, 0.75f);
  MarkedLine(g, 260, 30, 57, 134, -1);
  CourseArc(g, 70, 140, 18, 0.75f, 1.75f);
  MarkedLine(g, 80, 147, 282, 46, -1);
  // The arrow head at the end of the last leg.
  pc.Line(282, 46, 282, 49, 1);
  pc.Line(282, 46, 276, 46, 1);

  // The finish: the buoy and the dashed finish line.
  MapBuoy(g, 284, 45);
  MarkedLine(g, 284, 45, 364, 45, 1);
  Label(g, "Finish", 320, 44);
}

void DrawLabelledLine(Game& g, float ax, float ay, float bx, float by, const std::string& label,
                      int textX, int textY) {
  RaceState& s = g.st;
  s.drawColour = 1;
  s.pointAX = ax;
  s.pointAY = ay;
  s.pointBX = bx;
  s.pointBY = by;
  DrawMarkedLine(g);
  s.textString = label;
  s.textColour = kPenWhite;
  s.textX = textX;
  s.textY = textY;
  DrawText(g);
}

}  // namespace kelvane
