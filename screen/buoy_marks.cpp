/*
 * Draws buoys as small rings around a course point whose y is halved for the screen, so course y
 * 100 lands on row 50.
 */
#include "screen/buoy_marks.h"

#include "platform/numbers.h"
#include "screen/game.h"

namespace kelvane {

void DrawBuoyFilled(VirtualPC& pc, CoursePoint buoy) {
  const long px = RoundNearest(buoy.x);
  const long py = RoundNearest(buoy.y * 0.5f);
  pc.Circle(px, py, 3, 1);
  pc.Paint(px, py, 1, 1);
}

void DrawBuoyHollow(VirtualPC& pc, CoursePoint buoy) {
  const long px = RoundNearest(buoy.x);
  const long py = RoundNearest(buoy.y * 0.5f);
  pc.Circle(px, py, 3, 0);
  // The ring just redrawn in 0 is the border that stops this fill at the buoy's edge.
  pc.Paint(px, py, 0, 0);
  pc.Circle(px, py, 3, 1);
}

void DrawMarkFilled(Game& g) {
  DrawBuoyFilled(g.pc, {g.st.workX, g.st.workY});
}

void DrawMarkHollow(Game& g) {
  DrawBuoyHollow(g.pc, {g.st.workX, g.st.workY});
}

}  // namespace kelvane
