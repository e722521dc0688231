#include "screen/console.h"

#include <cmath>
#include <string>

#include "model/angles.h"
#include "platform/elementary.h"
#include "platform/number_format.h"
#include "platform/numbers.h"
#include "screen/boat_drawing.h"
#include "screen/game.h"

namespace kelvane {

namespace {

// A pen on whole pixels: every relative step is rounded on its own before it is added to the
// point reached, so a shape depends only on the values it is drawn with, and the erase, drawn
// again in colour 0 with the snapshot's values, lands on exactly the pixels of the draw.
class Pen {
 public:
  Pen(Game& g, int colour) : pc_(g.pc), colour_(colour) {}

  // The single point P: a line from P to P, which becomes the point reached.
  void Point(float x, float y) {
    x_ = RoundNearest(x);
    y_ = RoundNearest(y);
    pc_.PenLine(x_, y_, x_, y_, colour_);
  }
  // A line from the rounded point P by the rounded offset.
  void LineBy(float x, float y, float dx, float dy) {
    x_ = RoundNearest(x);
    y_ = RoundNearest(y);
    const long x2 = x_ + RoundNearest(dx), y2 = y_ + RoundNearest(dy);
    pc_.PenLine(x_, y_, x2, y2, colour_);
    x_ = x2;
    y_ = y2;
  }
  // On from the point reached by the rounded offset.
  void ToBy(float dx, float dy) {
    x_ += RoundNearest(dx);
    y_ += RoundNearest(dy);
    pc_.PenLineTo(x_, y_, colour_);
  }
  // On from the point reached to the rounded point Q.
  void To(float x, float y) {
    x_ = RoundNearest(x);
    y_ = RoundNearest(y);
    pc_.PenLineTo(x_, y_, colour_);
  }

 private:
  VirtualPC& pc_;
  int colour_;
  long x_ = 0;
  long y_ = 0;
};

constexpr float kConsoleX = 570;  // centre line of both helm and plan views

// The yacht seen from astern at heel `heel` with its boom at `boom`: hull, mast, boom and,
// when `leech`, the mainsail's leech from the boom end to the masthead.
void DrawHelmView(Game& g, int b, float heel, float boom, int colour, bool leech) {
  const float cy = 80.0f * b - 7.0f;
  const float s = NormaliseAnglePositive(kPi + heel);
  const float e = NormaliseAnglePositive(heel);
  const float m = e + kPi * 0.5f;  // the mast stands square to the deck
  const float k = Sin(boom);       // how far the boom swings out, seen from astern
  const SineCosine mast = SinCos(m), deck = SinCos(e);
  Pen pen(g, colour);

  g.pc.Circle(kConsoleX, cy, 10, colour, -s, -e, 0.5);
  pen.LineBy(kConsoleX, cy, 40.0f * mast.cosine, -20.0f * mast.sine);
  pen.LineBy(kConsoleX + 6.0f * mast.cosine, cy - 3.0f * mast.sine, 30.0f * deck.cosine * k,
             -15.0f * deck.sine * k);
  if (leech) pen.To(kConsoleX + 40.0f * mast.cosine, cy - 20.0f * mast.sine);
}

// Keyboard-steered yachts show their tension digit and rudder setting.
bool SteeredFromKeyboard(const RaceState& st, int b) {
  const int mode = RoundToInt(st.playMode);
  return mode != 1 && !(mode == 0 && b == 2);
}

void ShowHelmReadings(Game& g, int b) {
  const BoatState& boat = g.st.boats[b];
  g.pc.MoveCursor(10 * b + 4, 78);
  g.pc.PrintFormatted("#", static_cast<double>(WholePart(18.0f * boat.sailTension / kPi + 0.5f)));

  g.pc.MoveCursor(10 * b + 3, 78);
  // The rudder in steps of Pi/16: its magnitude digit follows the sign place.
  const std::string steps = NumberText(16.0f * boat.rudderAngle / kPi);
  const std::string digit = steps.size() > 1 ? steps.substr(1, 1) : " ";
  if (boat.rudderAngle < 0) {
    g.pc.PrintText("L" + digit);
  } else if (boat.rudderAngle == 0) {
    g.pc.PrintText("  ");
  } else {
    g.pc.PrintText("R" + digit);
  }
}

// The yacht seen from above: mast step, hull, rudder, boom and the sails that are set.
void DrawPlanView(Game& g, int b) {
  const RaceState& st = g.st;
  const BoatState& boat = st.boats[b];
  const float h = boat.heading;
  const float cy = 80.0f * b + 19.0f;
  const float astern = kPi + h;
  Pen pen(g, 1);

  g.pc.Circle(kConsoleX, cy, 2, 1);
  g.pc.Paint(kConsoleX, cy, 1, 1);

  const SineCosine bow = SinCos(h);
  const float bowX = kConsoleX + 30.2f * bow.cosine;
  const float bowY = cy - 15.1f * bow.sine;
  pen.Point(bowX, bowY);
  const SineCosine a1 = SinCos(h + kPi * 1.5f - 1.4062f);
  pen.ToBy(61.0f * a1.cosine, -30.5f * a1.sine);
  const SineCosine a2 = SinCos(h + kPi * 0.5f);
  pen.ToBy(20.0f * a2.cosine, -10.0f * a2.sine);
  const SineCosine a3 = SinCos(h - kPi * 0.5f + 1.4062f);
  pen.ToBy(61.0f * a3.cosine, -30.5f * a3.sine);

  // The rudder stock out past the transom, the blade at twice the rudder angle.
  const SineCosine aft = SinCos(astern);
  pen.Point(kConsoleX + 26.0f * aft.cosine, cy - 13.0f * aft.sine);
  pen.ToBy(6.0f * aft.cosine, -3.0f * aft.sine);
  const SineCosine blade = SinCos(astern + 2.0f * boat.rudderAngle);
  pen.ToBy(6.0f * blade.cosine, -3.0f * blade.sine);

  const SineCosine boom = SinCos(astern + boat.boomAngle);
  pen.LineBy(kConsoleX, cy, 36.0f * boom.cosine, -18.0f * boom.sine);

  const int plan = RoundToInt(boat.sailPlan);
  if (plan == 0) return;

  // A sail is full when the sheet holds the boom at the tension angle in clear air.
  const bool full = std::fabs(boat.boomAngle) == boat.sailTension && st.inWindShadow == 0;
  if (full) pen.To(kConsoleX + 30.0f * aft.cosine, cy - 15.0f * aft.sine);

  if (plan == 1) {
    // The jib's foot runs parallel to the boom; its sheet leads back to the mast.
    pen.Point(bowX, bowY);
    pen.ToBy(30.0f * boom.cosine, -15.0f * boom.sine);
    if (full) pen.To(kConsoleX, cy);
  } else if (plan == 3) {
    float s = NormaliseAnglePositive(h - kPi * 0.25f);
    float e = NormaliseAnglePositive(h + kPi * 0.25f);
    const float w = NormaliseAngle(st.windDirection - h);
    // The spinnaker fills only with the wind from abaft the beam: a closed sector, else a
    // bare arc.
    if (std::fabs(boat.boomAngle) != boat.sailTension || std::fabs(w) > kPi * 0.5f ||
        st.inWindShadow != 0) {
      s = -s;
      e = -e;
    }
    g.pc.Circle(kConsoleX, cy, 35, 1, -s, -e, 0.5);
  }
}

// The console of the current yacht; the helm view only while avoidCommand is set.
void DrawConsole(Game& g) {
  RaceState& st = g.st;
  const int b = st.B();
  const BoatState& boat = st.boats[b];

  DrawHelmView(g, b, st.prevHeelAngle, st.prevBoomAngle, 0, true);
  g.pc.Line(510, 80 * b - 4, 630, 80 * b - 4, 1);  // the water line
  DrawHelmView(g, b, boat.heelAngle, boat.boomAngle, 1, RoundToInt(boat.sailPlan) != 0);
  if (st.avoidCommand != 0) return;

  g.pc.FilledBox(503, 80 * b, 614, 80 * b + 38, 0);
  if (SteeredFromKeyboard(st, b)) ShowHelmReadings(g, b);
  g.pc.MoveCursor(10 * b + 4, 64);
  g.pc.PrintText("   ");  // the echo of the last command

  DrawPlanView(g, b);

  g.pc.MoveCursor(10 * b + 1, 64);
  g.pc.PrintFormatted("+##.#", boat.speed);
  g.pc.PrintNewLine();

  MoveBoatMarker(g);
}

}  // namespace

void UpdateConsole(Game& g) {
  g.st.avoidCommand = 0;
  DrawConsole(g);
}

void UpdateSternView(Game& g) {
  DrawConsole(g);
}

void DrawWindArrow(Game& g) {
  DrawWindArrow(g, RoundToInt(g.st.drawColour));
}

void DrawWindArrow(Game& g, int colour) {
  const RaceState& st = g.st;
  const float w = st.windDirection;
  Pen pen(g, colour);

  const SineCosine wind = SinCos(w);
  pen.LineBy(kConsoleX + 4.0f * wind.cosine, 18.0f - 2.0f * wind.sine, 22.0f * wind.cosine,
             -11.0f * wind.sine);
  // The head points the way the wind blows.
  const float headX = kConsoleX + 26.0f * wind.cosine;
  const float headY = 18.0f - 13.0f * wind.sine;
  const SineCosine left = SinCos(w + 2.6f), right = SinCos(w - 2.6f);
  pen.LineBy(headX, headY, 6.0f * left.cosine, -3.0f * left.sine);
  pen.LineBy(headX, headY, 6.0f * right.cosine, -3.0f * right.sine);

  if (colour != 0) {
    g.pc.MoveCursor(4, 64);
    g.pc.PrintFormatted("##.#", st.windSpeed);
    g.pc.PrintNewLine();
  }
}

}  // namespace kelvane
