/*
 * Turns a race state into the rounded numbers and short texts the guide shows. FactsOfRace fills
 * in the clock, the lead and the way of play, has FactsOfYacht work out each of the two yachts,
 * and then settles who won. The helpers above them translate units and codes: radians to degrees,
 * passes to clock time, tension settings to keys. Nothing is kept between calls, so the same state
 * and inputs give the same facts.
 */
#include "guide/guide_facts.h"

#include <algorithm>
#include <cmath>

#include "model/angles.h"
#include "model/leg_status.h"
#include "model/outcome_code.h"
#include "model/play_mode.h"
#include "model/race_state.h"
#include "platform/numbers.h"
#include "rules/course.h"
#include "rules/lead_report.h"
#include "sailing/boat_dynamics.h"
#include "sailing/commands.h"
#include "sailing/skipper.h"
#include "screen/keyboard_commands.h"

namespace kelvane {

namespace {

// Rounds to whole degrees, so pi gives 180 and an angle of 0.3 degrees gives 0; the wind side
// below depends on this.
int Degrees(float radians) {
  return static_cast<int>(RoundNearest(static_cast<double>(radians) * 180.0 / kPi));
}

// The coordinates are compared exactly, and any point that is neither of the first two buoys is
// called "Buoy 3".
std::string BuoyName(CoursePoint p) {
  if (p.x == kBuoy1.x && p.y == kBuoy1.y) return "Buoy 1";
  if (p.x == kBuoy2.x && p.y == kBuoy2.y) return "Buoy 2";
  return "Buoy 3";
}

// Two digits, for minutes and seconds.
std::string TwoDigits(long v) {
  std::string text;
  if (v < 10) text += '0';
  text += std::to_string(v);
  return text;
}

// The sign is set aside first, so the divisions work on a count that is not negative. A clock of
// -20 passes is 300 s and gives "-0:05:00"; 50 passes are 750 s and give "0:12:30".
std::string ClockText(float raceClock) {
  const long seconds = RoundNearest(std::fabs(raceClock) * 15);  // 15 s a pass
  std::string text = raceClock < 0 ? "-" : "";
  text += std::to_string(seconds / 3600);
  text += ':';
  text += TwoDigits(seconds / 60 % 60);
  text += ':';
  text += TwoDigits(seconds % 60);
  return text;
}

// Parked and finished are tested first, so a computer's yacht that has finished is reported as
// finished. With ownBoat 0 there is no friend.
Helmsman HelmsmanOf(const RaceState& st, int b, int ownBoat) {
  const RaceStage stage = StageOf(st.boats[b].legStatus);
  if (stage == RaceStage::kParked) return Helmsman::kParked;
  if (stage == RaceStage::kFinished) return Helmsman::kFinished;
  if (IsComputerSteered(st, b)) return Helmsman::kComputer;
  return ownBoat != 0 && b != ownBoat ? Helmsman::kFriend : Helmsman::kPlayer;
}

// The key that sets tension `setting` for yacht b's player in this way of play.
// A skipper of a match on two machines sails with the one-player keys.
char TensionKey(const RaceState& st, int b, int setting, int ownBoat) {
  // The digit's place in kCommandLetters is also its key's place in each key map, so the three
  // maps must keep the order of the letters. The setting must be 0..9 to make a single digit.
  const std::size_t at = kCommandLetters.find(static_cast<char>('0' + setting));
  const long mode = RoundNearest(st.playMode);
  if (mode == 0 || ownBoat != 0) return kKeyMapSolo[at];
  return b == 1 ? kKeyMapLeft[at] : kKeyMapRight[at];
}

// The clamp keeps the setting to one digit, as TensionKey needs.
int SettingWithinKeys(float tension) {
  return static_cast<int>(std::clamp(NearestTensionSetting(tension), 0.0f, 9.0f));
}

// The yacht whose start, rounding or finish last brought a lead report; 0 before any.
int LastReporting(const RaceState& st) {
  const bool started1 = HasStarted(st.boats[1].legStatus);
  const bool started2 = HasStarted(st.boats[2].legStatus);
  if (started1) return 1;  // with both started, the report names the leader either way
  return started2 ? 2 : 0;
}

YachtFacts FactsOfYacht(const RaceState& st, const GuideInputs& inputs, int b) {
  const BoatState& yacht = st.boats[b];
  YachtFacts f;
  f.number = b;
  f.name = yacht.boatName;
  f.upperConsole = b == 1;
  f.filledMarker = b == 1;
  f.sailedBy = HelmsmanOf(st, b, inputs.ownBoat);

  f.legStatus = static_cast<int>(RoundNearest(yacht.legStatus));
  f.stage = StageOf(yacht.legStatus);
  const int leg = LegOf(yacht.legStatus);
  // Capped at the five marks, so that crossing the finish does not count as a sixth.
  f.marksRounded =
      HasStarted(yacht.legStatus) ? std::min(MarksRounded(yacht.legStatus), kMarks) : 0;
  CoursePoint buoy;
  if (leg >= kFirstLeg && leg <= kLastLeg && MarkBearingTarget(leg, buoy)) {
    f.nextMark = BuoyName(buoy);
  }
  for (int mark = 1; mark <= kMarks; ++mark) f.roundingOrder[mark - 1] = MarkBuoyName(mark);
  f.roundingOrder[kMarks] = "finish";

  f.speed = yacht.speed;
  // The heading runs counter-clockwise from the right, the compass clockwise from the top: 0
  // degrees gives 90, and 180 gives -90, then 270. C++'s % keeps the minus sign, hence the added
  // 360 and the second %.
  f.headingDegrees = ((90 - Degrees(yacht.heading)) % 360 + 360) % 360;
  const float d = WindOffBow(st.windDirection, yacht.heading);
  f.windOffBowDegrees = Degrees(std::fabs(d));
  // The rounded angle decides, so the side agrees with the number shown: 0.3 degrees off the bow
  // reads as head to wind. Otherwise the sign of d tells left from right.
  if (f.windOffBowDegrees == 0) {
    f.windSide = WindSide::kHeadToWind;
  } else if (f.windOffBowDegrees == 180) {
    f.windSide = WindSide::kDeadAstern;
  } else {
    f.windSide = d > 0 ? WindSide::kLeft : WindSide::kRight;
  }
  f.sailPlan = static_cast<int>(RoundNearest(yacht.sailPlan));
  f.tensionSetting = SettingWithinKeys(yacht.sailTension);
  f.suggestedSetting = SettingWithinKeys(SkipperTension(st.windDirection, yacht));
  // Relies on sailedBy being set above; for any other helmsman the key stays '\0'.
  if (f.sailedBy == Helmsman::kPlayer) {
    f.suggestedKey = TensionKey(st, b, f.suggestedSetting, inputs.ownBoat);
  }
  // With the sail on its proper side, trimRule keeps its default, half the wind angle.
  if (SailOnWrongSide(st.windDirection, yacht)) {
    f.trimRule = yacht.boomAngle == 0 ? TrimRule::kCentred : TrimRule::kWrongSide;
  }

  f.heelDegrees = Degrees(std::fabs(yacht.heelAngle));
  f.capsizeHeelDegrees = Degrees(kCapsizeHeel);
  f.inWindShadow = inputs.inWindShadow[b];
  const CoursePoint bow = BowPoint(yacht);
  f.boundaryNear = !StrictlyInside(kBoundaryMargin, bow);
  f.offCourse = Beyond(kCourseLimit, bow);
  return f;
}

}  // namespace

std::string MarkBuoyName(int mark) {
  CoursePoint buoy;
  MarkBearingTarget(mark, buoy);  // mark m ends leg m
  return BuoyName(buoy);
}

GuideFacts FactsOfRace(const RaceState& st, const GuideInputs& inputs) {
  GuideFacts facts;
  facts.raceClock = static_cast<int>(RoundNearest(st.raceClock));
  facts.clockText = ClockText(st.raceClock);
  facts.playMode = static_cast<int>(RoundNearest(st.playMode));
  const int reporting = LastReporting(st);
  if (reporting != 0) facts.lead = LeadReportText(st, reporting);
  facts.keysCount = inputs.keysCount;
  // Indexed by boat number, so entry 0 keeps its defaults.
  for (int b = 1; b <= 2; ++b) facts.yachts[b] = FactsOfYacht(st, inputs, b);
  const OutcomeReason reason = ReasonOf(st.outcomeCode);
  // kFinished alone does not show that the race is over, so the other branch also asks that both
  // yachts have finished; until then winner and decidedBy stay 0.
  if (reason != OutcomeReason::kFinished) {
    // An incident decided it: the race end is handed the winner and the reason.
    facts.winner = WinnerOf(st.outcomeCode);
    facts.decidedBy = static_cast<int>(reason);
  } else if (HasFinished(st.boats[1].legStatus) && HasFinished(st.boats[2].legStatus)) {
    // Both across the line: the smaller finishing count wins, an equal one goes to boat 1.
    facts.winner = st.boats[1].markTime[kFinishedLeg] > st.boats[2].markTime[kFinishedLeg] ? 2 : 1;
  }
  return facts;
}

}  // namespace kelvane
