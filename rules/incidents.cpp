#include "rules/incidents.h"

#include <cmath>
#include <string>

#include "screen/game.h"
#include "flow/options.h"
#include "flow/race_end.h"
#include "rules/course.h"
#include "model/angles.h"
#include "screen/boat_drawing.h"
#include "screen/console.h"
#include "platform/numbers.h"

namespace kelvane {

namespace {

const char* const kIncidentTune = "O1B.A.G.F.E.D.C.O0B.A.G.F.E.D.C.....O2";

// Distances in single precision, as every length of the course is measured.
float Distance(CoursePoint a, CoursePoint b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

void Message(Game& g, int row, const std::string& text) {
  g.st.messageRow = row;
  g.st.messageText = text;
  ShowMessageLine(g);
}

// The match is decided: the race end names the winner of `code`.
[[noreturn]] void EndWith(Game& g, float code) {
  g.st.outcomeCode = code;
  throw RaceOver{false};
}

// Whether the crossing point of the two course lines lies at most 10 units ahead of yacht i.
bool CrossingJustAhead(RaceState& st, int i, float x, float y) {
  const Sighting s = SightFromStern(st, i, {x, y});
  return s.ahead && s.distance <= 10;
}

bool CoursesMeetUnderBothBows(RaceState& st) {
  const BoatState& one = st.boats[1];
  const BoatState& two = st.boats[2];
  CoursePoint crossing;
  if (!CourseCrossing(one, two, crossing)) return false;  // parallel courses never cross
  return CrossingJustAhead(st, 1, crossing.x, crossing.y) &&
         CrossingJustAhead(st, 2, crossing.x, crossing.y);
}

}  // namespace

void CheckIncidents(Game& g) {
  RaceState& st = g.st;
  const BoatState& yacht = st.Current();
  const CoursePoint bow = BowPoint(yacht);
  if (!StrictlyInside(kBoundaryMargin, bow)) g.pc.Box(8, 8, 500, 191, 1);
  if (Beyond(kCourseLimit, bow)) RunOffCourse(g);

  // The buoy shown filled at the start of the turn goes back to hollow.
  CoursePoint buoy;
  if (HollowBuoyAtTurnEnd(static_cast<int>(Mod(yacht.legStatus, 10)), buoy)) {
    st.workX = buoy.x;
    st.workY = buoy.y;
    DrawMarkHollow(g);
  }
  CheckCollision(g);
}

void CheckCollision(Game& g) {
  RaceState& st = g.st;
  const BoatState& one = st.boats[1];
  const BoatState& two = st.boats[2];
  if (Distance(SternPoint(one), SternPoint(two)) > 20) return;
  const bool collided = CoursesMeetUnderBothBows(st) ||
                        Distance(MidPoint(one), BowPoint(two)) < 3 ||
                        Distance(MidPoint(two), BowPoint(one)) < 3;
  if (!collided) return;

  MoveBoatMarker(g);
  // The protest goes to the yacht whose middle the other's bow came nearer; a tie to boat 2.
  const float a = Distance(MidPoint(one), BowPoint(two));
  const float b = Distance(MidPoint(two), BowPoint(one));
  const float code = a < b ? 11 : 12;
  g.pc.PlayMusic(kIncidentTune);
  Message(g, 2, " The Two BOATS have COLLIDED ");
  Message(g, 3, " Each SYNDICATE has Lodged a PROTEST ");
  if (code == 11) {
    Message(g, 4, " and Surprisingly The JUDGEMENT Handed down indicates that ");
  } else {
    Message(g, 4, " However " + two.boatName + " Seems to win most of these. ");
  }
  EndWith(g, code);
}

void CapsizeSequence(Game& g) {
  RaceState& st = g.st;
  BoatState& yacht = st.Current();
  g.pc.PlayMusic(kIncidentTune);
  UpdateConsole(g);
  // The heel before the fall, kept where the stern view looks for it so only the helm view
  // is redrawn.
  const float h0 = yacht.heelAngle;
  st.avoidCommand = h0;
  TakeSnapshot(g);
  for (int i = 1; i <= 5; ++i) {
    yacht.heelAngle = h0 + Sign(h0) * (kPi * 0.5f - std::fabs(h0)) * static_cast<float>(i) / 5;
    UpdateSternView(g);
    TakeSnapshot(g);
    g.pc.BusyWait(20000);
  }
  yacht.heelAngle = Sign(yacht.heelAngle) * kPi * 0.5f;
  UpdateSternView(g);
  st.messageText = " " + yacht.boatName;
  const float code = st.B() == 1 ? 32 : 31;
  Message(g, 3, st.messageText + "  has tipped over and therefore ");
  EndWith(g, code);
}

void RunOffCourse(Game& g) {
  RaceState& st = g.st;
  const int b = st.B();
  st.messageRow = 2;
  st.messageText = st.Current().boatName;
  g.pc.PlayMusic(kIncidentTune);
  st.messageText += "  has run off the Course ";
  ShowMessageLine(g);
  // The other yacht's club protests.
  Message(g, 3, std::string(" The ") + (b == 1 ? "NEW YORK YACHT CLUB" : "AUSTRALIAN SYNDICATE"));
  Message(g, 4, " were successful in their PROTEST ");
  Message(g, 5, " AND ");
  EndWith(g, b == 1 ? 22 : 21);
}

}  // namespace kelvane
