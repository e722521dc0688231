#include "rules/right_of_way.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "model/angles.h"
#include "model/race.h"
#include "model/rudder.h"
#include "platform/numbers.h"
#include "rules/course.h"

namespace kelvane {

namespace {

// One rudder step of Pi/16; positive turns right, within +-Pi/4.
void StepRudderRight(float& rudder) {
  if (rudder < 0) {
    rudder = 0;
    return;
  }
  rudder = WithinHardOver(RudderStepped(rudder, 1));
}

void StepRudderLeft(float& rudder) {
  if (rudder > 0) {
    rudder = 0;
    return;
  }
  rudder = WithinHardOver(RudderStepped(rudder, -1));
}

// The crew's call on the top line: the text, then `call` in quotes if given, then blanks to
// column 62.
void ShowCall(Race& race, const std::string& text, const char* call = nullptr) {
  std::string& line = race.st.lineText;
  line.assign(text);
  if (call != nullptr) line.append(" \"").append(call).append("\" ");
  if (line.size() < 62) line.append(62 - line.size(), ' ');
  race.seam.ShowTopLine(line);
}

// Passes yacht i needs to reach the crossing point (X, Y) at its present speed, negative when
// the point lies astern; nothing when the point is more than 50 units away.
std::optional<float> PassesToCrossing(RaceState& st, int i, float x, float y) {
  const BoatState& yacht = st.boats[i];
  const Sighting s = SightFromStern(st, i, {x, y});
  const float d = s.ahead ? s.distance : -s.distance;
  if (std::fabs(d) > 50) return std::nullopt;
  const float sailed = st.timeScale * yacht.speed;
  if (sailed == 0) return std::nullopt;  // no game length set: no pass is sailed
  return 1.944012f * d / sailed;
}

// The two courses cross close ahead: decides who keeps clear. False when the close-quarters
// test is to follow.
bool CrossingVerdict(Race& race) {
  RaceState& st = race.st;
  const BoatState& one = st.boats[1];
  const BoatState& two = st.boats[2];
  if (one.heading == two.heading || one.speed == 0 || two.speed == 0) return false;
  CoursePoint crossing;
  if (!CourseCrossing(one, two, crossing)) return false;
  const float x = crossing.x;
  const float y = crossing.y;

  // Yacht 1 is judged completely before yacht 2.
  const std::optional<float> t1 = PassesToCrossing(st, 1, x, y);
  if (!t1) return false;
  const std::optional<float> t2 = PassesToCrossing(st, 2, x, y);
  if (!t2) return false;
  if (std::fabs(*t1 - *t2) > 7 || std::fabs(*t2) > 7 || std::fabs(*t1) > 7) return false;
  st.scratchText = "'s Crew shouts ";

  if (st.playMode == 2) {
    // Two players steer themselves; the yacht first at the crossing is only announced.
    if (*t1 < 0 || *t2 < 0) return true;
    st.boat = *t2 < *t1 ? 2 : 1;
    st.scratchText.clear();  // appended: GCC 12 takes an assign for an overlapping copy
    st.scratchText += ' ';
    st.scratchText += st.Current().boatName;
    st.scratchText += " has right of way ";
    // `boat` named the yacht only while its call was built (the markers line below sets it
    // back from loopBoat all the same).
    st.boat = st.loopBoat;
    ShowCall(race, st.scratchText);
    race.seam.PlayTune(RaceTune::kCrewCall);
    race.seam.PauseThenShowMarkersLine();
    return true;
  }

  const int b = st.B();
  BoatState& own = st.Current();
  const BoatState& other = st.Other();
  const float tOwn = b == 1 ? *t1 : *t2;
  const float tOther = b == 1 ? *t2 : *t1;
  if (std::fabs(tOwn) > std::fabs(tOther)) {
    // Give way.
    if (tOther < 1 && tOwn > 1) {
      // The other is about to cross: hold the course.
      st.avoidCommand = 0;
      own.rudderAngle = 0;
      return true;
    }
    if (tOwn <= 0) return false;  // already past the point
    st.avoidCommand = 0;
    st.scratchText.clear();  // appended: GCC 12 takes an assign for an overlapping copy
    st.scratchText += ' ';
    st.scratchText += own.boatName;
    st.scratchText += "'s Crew shouts ";
    ShowCall(race, st.scratchText, " ALL RIGHT WE'LL MOVE ");
    // Turn away: right when our heading lies less than a right angle left of the other's, or
    // more than a right angle right of it; otherwise left.
    const float d = NormaliseAngle(own.heading - other.heading);
    const bool right =
        (d >= 0 && std::fabs(d) < kPi * 0.5f) || (d < 0 && std::fabs(d) >= kPi * 0.5f);
    if (right) {
      StepRudderRight(own.rudderAngle);
    } else {
      StepRudderLeft(own.rudderAngle);
    }
    race.seam.PauseThenShowMarkersLine();
    return true;
  }
  if (*t1 <= 0 || *t2 <= 0) return false;
  st.scratchText.clear();  // appended: GCC 12 takes an assign for an overlapping copy
  st.scratchText += ' ';
  st.scratchText += own.boatName;
  st.scratchText += "'s Crew shouts ";
  ShowCall(race, st.scratchText, " GET OUT OF OUR WAY ");
  race.seam.PlayTune(RaceTune::kCrewCall);
  race.seam.PauseThenShowMarkersLine();
  return true;
}

// Nearly parallel courses close together: keep off a yacht just ahead.
void CloseQuarters(Race& race) {
  RaceState& st = race.st;
  if (st.playMode == 2) return;
  if (std::fabs(NormaliseAngle(st.boats[1].heading - st.boats[2].heading)) > kPi * 0.0625f) return;
  BoatState& own = st.Current();
  const BoatState& other = st.Other();
  if (own.speed == 0) return;
  const CoursePoint ownMid = MidPoint(own);
  const CoursePoint otherMid = MidPoint(other);
  st.pointBX = otherMid.x - ownMid.x;
  st.pointBY = ownMid.y - otherMid.y;
  const Polar p = VectorToPolar(st.pointBX, st.pointBY);
  st.polarAngle = p.angle;
  st.polarRadius = p.radius;
  st.workAngle = NormaliseAngle(p.angle - own.heading);
  const float rel = st.workAngle;  // positive: the other lies to the left
  const float sailed = st.timeScale * own.speed;
  if (sailed == 0) return;
  const float q = p.radius / sailed;
  if (std::fabs(rel) > kPi * 0.5f || q > 2) return;
  if (std::fabs(rel) > kPi * 0.0625f) {
    st.avoidCommand = Sign(rel);
    // The other is already turning away to its own side.
    if (Sign(other.rudderAngle) == -st.avoidCommand && own.rudderAngle == 0) st.avoidCommand = 10;
    return;
  }
  st.avoidCommand = 0;
  if (rel > 0) {
    StepRudderRight(own.rudderAngle);
  } else {
    StepRudderLeft(own.rudderAngle);
  }
  race.seam.PauseThenShowMarkersLine();
}

}  // namespace

void CheckRightOfWay(Race& race) {
  race.st.avoidCommand = 10;
  if (!CrossingVerdict(race)) CloseQuarters(race);
}

}  // namespace kelvane
