#include "sailing/wind.h"

#include <cmath>
#include <string>

#include "screen/game.h"
#include "model/angles.h"
#include "screen/boat_drawing.h"
#include "screen/console.h"
#include "screen/keyboard_commands.h"
#include "platform/elementary.h"
#include "platform/numbers.h"

namespace kelvane {
namespace {

void DrawArrow(Game& g, float colour) {
  g.st.drawColour = colour;
  DrawWindArrow(g);
}

struct MidPoint {
  float x;
  float y;
};

// A yacht's shadow starts at its mid-point, 5 units ahead of the stern.
MidPoint MidPointOf(const BoatState& yacht) {
  const SineCosine h = SinCos(yacht.heading);
  return {yacht.posX + 5 * h.cosine, yacht.posY - 5 * h.sine};
}

constexpr float kShadowLength = 50;

// The wedge downwind of the shadowing yacht, drawn (colour 1) or erased (colour 0). The
// negative angles draw both radii as well as the arc.
void DrawWedge(Game& g, MidPoint centre, ShadowWedge edges, int colour) {
  g.pc.Circle(RoundNearest(centre.x), RoundNearest(0.5f * centre.y), kShadowLength, colour,
              -edges.start, -edges.end, 0.5);
}

}  // namespace

ShadowWedge ShadowWedgeAngles(float wind) {
  return {NormaliseAnglePositive(wind - kPi * 0.0625f),
          NormaliseAnglePositive(kPi * 0.0625f + wind)};
}

std::string WindShadowMessage(const RaceState& st, int b) {
  std::string message =
      " " + st.boats[b].boatName + " is in " + st.boats[3 - b].boatName + "'s Wind Shadow ";
  if (message.size() < 62) message.append(62 - message.size(), ' ');
  return message;
}

void UpdateWind(Game& g) {
  RaceState& st = g.st;
  if (st.windShift != 0) DrawArrow(g, 0);
  // From the gun on, every tenth pass starts a run of three shifts, all the same way.
  if (st.raceClock >= 0 && std::floor(st.raceClock / 10) == st.raceClock / 10) {
    DrawArrow(g, 0);
    st.windShift = 3;
    if (g.pc.Random() < 0.5f) st.windShift = -3;
  }
  float r = g.pc.Random();
  st.windDirection = NormaliseAngle(r * Sign(st.windShift) * kPi * 0.0625f + st.windDirection);
  st.windShift = Sign(st.windShift) * (std::fabs(st.windShift) - 1);

  r = g.pc.Random();
  st.windSpeed = r * 2 + st.windSpeed - 1;
  if (st.windSpeed < 15) {
    st.windSpeed = 15;
  } else if (st.windSpeed > 20) {
    st.windSpeed = 20;
  }
  DrawArrow(g, 1);
}

void CheckWindShadow(Game& g, float wind, float& apparentWind) {
  RaceState& st = g.st;
  const int b = st.B();
  const MidPoint m1 = MidPointOf(st.boats[1]);
  const MidPoint m2 = MidPointOf(st.boats[2]);

  // From yacht 2's mid-point to yacht 1's.
  const Polar between = VectorToPolar(m1.x - m2.x, m2.y - m1.y);
  if (between.radius > kShadowLength) return;

  // From the other yacht's mid-point to this one's, against the wind's direction.
  float bearing = between.angle;
  if (b == 2) bearing = bearing + kPi;
  bearing = NormaliseAngle(wind - bearing);
  if (std::fabs(bearing) > kPi * 0.0625f) return;

  apparentWind = 0;
  st.inWindShadow = 1;

  const ShadowWedge edges = ShadowWedgeAngles(wind);
  const MidPoint centre = b == 1 ? m2 : m1;  // the shadowing yacht's
  DrawWedge(g, centre, edges, 1);

  g.pc.MoveCursor(1, 1);
  g.pc.PrintText(WindShadowMessage(st, b));
  g.pc.PlayMusic("L8O4C.FFD.B...");
  PauseThenShowMarkersLine(g);

  // The erasing may cut the course boundary and the yachts' outlines: draw them again.
  DrawWedge(g, centre, edges, 0);
  g.pc.Box(8, 8, 500, 191, 1);
  DrawBothBoatMarkers(g);
}

}  // namespace kelvane
