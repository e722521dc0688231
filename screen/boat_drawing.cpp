#include "screen/boat_drawing.h"

#include <cmath>

#include "model/angles.h"
#include "platform/elementary.h"
#include "platform/numbers.h"
#include "screen/game.h"

namespace kelvane {

namespace {

// The trail keeps at most this many dots; a longer game keeps fewer of them on the screen.
constexpr int kTrackSlots = 20;

// The highest trail slot in use: the whole part of 20 / sqrt(timeScale), never past the
// slots that exist.
bool PastLastSlot(const RaceState& st, int slot) {
  return slot > kTrackSlots || static_cast<float>(slot) > 20.0f / std::sqrt(st.timeScale);
}

}  // namespace

void DrawBoatOutline(Game& g, float x, float y, float h, int colour, bool centreLine) {
  // Each side is rounded on its own and added to the corner reached, so the erase, drawn in
  // colour 0 from the snapshot, lands on exactly the pixels of the draw; the screen shows
  // course y at half scale.
  const SineCosine bow = SinCos(h);
  long px = RoundNearest(x + 10.0f * bow.cosine);
  long py = RoundNearest((y - 10.0f * bow.sine) / 2.0f);
  g.pc.PenLine(px, py, px, py, colour);

  const SineCosine a1 = SinCos(h + kPi * 1.5f - 1.3734f);  // bow to the port quarter
  px += RoundNearest(10.2f * a1.cosine);
  py += RoundNearest(-5.1f * a1.sine);
  g.pc.PenLineTo(px, py, colour);

  const SineCosine a2 = SinCos(h + kPi * 0.5f);  // across the transom
  px += RoundNearest(4.0f * a2.cosine);
  py += RoundNearest(-2.0f * a2.sine);
  g.pc.PenLineTo(px, py, colour);

  const SineCosine a3 = SinCos(h - kPi * 0.5f + 1.3734f);  // back up to the bow
  px += RoundNearest(10.2f * a3.cosine);
  py += RoundNearest(-5.1f * a3.sine);
  g.pc.PenLineTo(px, py, colour);

  // The centre line from the bow to the middle of the transom.
  if (centreLine) g.pc.PenLineTo(RoundNearest(x), RoundNearest(y / 2.0f), colour);
}

void MoveBoatMarker(Game& g) {
  RaceState& st = g.st;
  const int b = st.B();
  BoatState& boat = st.boats[b];

  // The erase always runs the centre line, so it clears boat 1's as well as boat 2's outline.
  DrawBoatOutline(g, st.prevPosX, st.prevPosY, st.prevHeading, 0, true);

  int slot = RoundToInt(boat.trackIndex);
  if (slot < 1 || PastLastSlot(st, slot)) slot = 1;
  g.pc.Plot(RoundNearest(boat.trackX[slot]), RoundNearest(boat.trackY[slot] / 2.0f), 0);
  g.pc.Plot(RoundNearest(st.prevPosX), RoundNearest(st.prevPosY / 2.0f), 1);
  boat.trackX[slot] = st.prevPosX;
  boat.trackY[slot] = st.prevPosY;

  boat.trackIndex = static_cast<float>(slot + 1);
  if (PastLastSlot(st, slot + 1)) boat.trackIndex = 1;

  DrawBoatMarker(g);
}

void DrawBoatMarker(Game& g) {
  RaceState& st = g.st;
  const BoatState& b = st.Current();
  DrawBoatOutline(g, b.posX, b.posY, b.heading, 1, st.B() == 1);
}

void DrawBothBoatMarkers(Game& g) {
  RaceState& st = g.st;
  for (st.boat = 1; st.boat <= 2; st.boat += 1) DrawBoatMarker(g);
  st.boat = st.loopBoat;
}

}  // namespace kelvane
