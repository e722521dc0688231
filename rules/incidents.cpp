#include "rules/incidents.h"

#include <cmath>
#include <string>

#include "model/angles.h"
#include "model/leg_status.h"
#include "model/outcome_code.h"
#include "model/race.h"
#include "model/race_over.h"
#include "platform/numbers.h"
#include "rules/course.h"

namespace kelvane {

namespace {

// Distances in single precision, as every length of the course is measured.
float Distance(CoursePoint a, CoursePoint b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

void Message(Race& race, int row, const std::string& text) {
  race.st.messageRow = row;
  race.st.messageText = text;
  race.seam.ShowMessageLine(row, text);
}

// The match is decided: the race end names the winner of `code`.
[[noreturn]] void EndWith(Race& race, float code) {
  race.st.outcomeCode = code;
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

void CheckIncidents(Race& race) {
  RaceState& st = race.st;
  const BoatState& yacht = st.Current();
  const CoursePoint bow = BowPoint(yacht);
  if (!StrictlyInside(kBoundaryMargin, bow)) race.seam.ShowCourseBoundary();
  if (Beyond(kCourseLimit, bow)) RunOffCourse(race);

  // The buoy shown filled at the start of the turn goes back to hollow.
  CoursePoint buoy;
  if (HollowBuoyAtTurnEnd(LegOf(yacht.legStatus), buoy)) {
    st.workX = buoy.x;
    st.workY = buoy.y;
    race.seam.DrawBuoyHollow(buoy);
  }
  CheckCollision(race);
}

void CheckCollision(Race& race) {
  RaceState& st = race.st;
  const BoatState& one = st.boats[1];
  const BoatState& two = st.boats[2];
  if (Distance(SternPoint(one), SternPoint(two)) > 20) return;
  const bool collided = CoursesMeetUnderBothBows(st) ||
                        Distance(MidPoint(one), BowPoint(two)) < 3 ||
                        Distance(MidPoint(two), BowPoint(one)) < 3;
  if (!collided) return;

  race.seam.MoveBoatMarker();
  // The protest goes to the yacht whose middle the other's bow came nearer; a tie to boat 2.
  const float a = Distance(MidPoint(one), BowPoint(two));
  const float b = Distance(MidPoint(two), BowPoint(one));
  const int winner = a < b ? 1 : 2;
  race.seam.PlayTune(RaceTune::kIncident);
  Message(race, 2, " The Two BOATS have COLLIDED ");
  Message(race, 3, " Each SYNDICATE has Lodged a PROTEST ");
  if (winner == 1) {
    Message(race, 4, " and Surprisingly The JUDGEMENT Handed down indicates that ");
  } else {
    Message(race, 4, " However " + two.boatName + " Seems to win most of these. ");
  }
  EndWith(race, OutcomeCode(OutcomeReason::kCollisionProtest, winner));
}

void CapsizeSequence(Race& race) {
  RaceState& st = race.st;
  BoatState& yacht = st.Current();
  race.seam.PlayTune(RaceTune::kIncident);
  race.seam.UpdateConsole();
  // The heel before the fall, kept where the stern view looks for it so only the helm view
  // is redrawn.
  const float h0 = yacht.heelAngle;
  st.avoidCommand = h0;
  TakeSnapshot(st);
  for (int i = 1; i <= 5; ++i) {
    yacht.heelAngle = h0 + Sign(h0) * (kPi * 0.5f - std::fabs(h0)) * static_cast<float>(i) / 5;
    race.seam.UpdateSternView();
    TakeSnapshot(st);
    race.seam.BusyWait(20000);
  }
  yacht.heelAngle = Sign(yacht.heelAngle) * kPi * 0.5f;
  race.seam.UpdateSternView();
  st.messageText = " " + yacht.boatName;
  // The other yacht wins.
  const float code = OutcomeCode(OutcomeReason::kOtherCapsized, 3 - st.B());
  Message(race, 3, st.messageText + "  has tipped over and therefore ");
  EndWith(race, code);
}

void RunOffCourse(Race& race) {
  RaceState& st = race.st;
  const int b = st.B();
  st.messageRow = 2;
  st.messageText = st.Current().boatName;
  race.seam.PlayTune(RaceTune::kIncident);
  st.messageText += "  has run off the Course ";
  race.seam.ShowMessageLine(st.messageRow, st.messageText);
  // The other yacht's club protests, and wins.
  Message(race, 3,
          std::string(" The ") + (b == 1 ? "NEW YORK YACHT CLUB" : "AUSTRALIAN SYNDICATE"));
  Message(race, 4, " were successful in their PROTEST ");
  Message(race, 5, " AND ");
  EndWith(race, OutcomeCode(OutcomeReason::kBoundaryProtest, 3 - b));
}

}  // namespace kelvane
