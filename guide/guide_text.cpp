/*
 * Turns snapshots of a race into lines of plain text, and compares two snapshots to say what
 * changed. Small helpers each build one phrase or one line from a yacht's facts; GuideLines puts
 * them in order, two lines for the race, then six per yacht, then the events handed to it.
 * EventsBetween makes such event texts from an earlier and a later snapshot, and keeps nothing
 * between calls, so the caller holds both snapshots and passes the events on. Yachts are indexed
 * by boat number, 1 and 2.
 */
#include "guide/guide_text.h"

#include <cstdio>

namespace kelvane {

namespace {

std::string SailedBy(Helmsman h) {
  switch (h) {
    case Helmsman::kPlayer:
      return "sailed by you";
    case Helmsman::kFriend:
      return "sailed by your friend";
    case Helmsman::kComputer:
      return "sailed by the computer";
    case Helmsman::kFinished:
      return "finished, the computer sails it clear";
    default:
      return "finished and parked";
  }
}

// Any plan outside 1 to 3, 0 included, reads as all sails down.
std::string SailPlanName(int plan) {
  switch (plan) {
    case 1:
      return "mainsail and jib";
    case 2:
      return "mainsail";
    case 3:
      return "mainsail and spinnaker";
    default:
      return "all sails down";
  }
}

std::string Knots(float speed) {
  char text[32];
  // One decimal, rounded: 5.26 gives "5.3". The buffer size bounds the write, so an overlong
  // number would be cut short rather than overrun the array.
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(speed));
  return text;
}

// Pads with zeros on the left, so 7 becomes "007" and 45 becomes "045"; a longer number is not
// shortened to three digits.
std::string ThreeDigits(int degrees) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", degrees);
  return text;
}

std::string Header(const YachtFacts& y) {
  std::string text = y.name;
  text += " (boat ";
  text += std::to_string(y.number);
  text += y.upperConsole ? ", upper console" : ", lower console";
  text += y.filledMarker ? ", marker with centre line): " : ", hollow marker): ";
  text += SailedBy(y.sailedBy);
  return text;
}

// Stages without a case of their own fall to the default, the only branch that reads nextMark; the
// other texts are fixed, so nextMark need not be meaningful there.
std::string Progress(const YachtFacts& y) {
  std::string text = "  ";
  switch (y.stage) {
    case RaceStage::kBeforeStart:
      return text + "Next: the start line, north across it east of Buoy 3 once the gun has gone";
    case RaceStage::kEarlyStart:
      return text + "Started early: back south behind the start line, then start again";
    case RaceStage::kLastLeg:
      return text + "Next: round Buoy 1 on your left to the finish, north across y 100 east of it";
    case RaceStage::kFinished:
    case RaceStage::kParked:
      return text + "Finished";
    default:
      return text + "Next: " + y.nextMark + ", keep it on your left (round it anticlockwise)";
  }
}

std::string Order(const YachtFacts& y) {
  std::string text = "  Marks ";
  text += std::to_string(y.marksRounded);
  text += " of 5:";
  for (std::size_t k = 0; k < y.roundingOrder.size(); ++k) {
    // A finished or parked yacht gets every box ticked whatever its count. Otherwise the count
    // decides: with marksRounded 2, k 0 and 1 are ticked and the rest stay open. The cast keeps
    // the comparison between signed numbers.
    const bool done = y.stage == RaceStage::kFinished || y.stage == RaceStage::kParked ||
                      static_cast<int>(k) < y.marksRounded;
    text += done ? " [x] " : " [ ] ";
    text += y.roundingOrder[k];
  }
  return text;
}

std::string Wind(const YachtFacts& y) {
  std::string text = "  Heading ";
  text += ThreeDigits(y.headingDegrees);
  text += ", ";
  text += Knots(y.speed);
  text += " knots; wind ";
  text += std::to_string(y.windOffBowDegrees);
  text += " degrees off the bow";
  switch (y.windSide) {
    case WindSide::kHeadToWind:
      text += ", head to wind";
      break;
    case WindSide::kDeadAstern:
      text += ", dead astern";
      break;
    case WindSide::kLeft:
      text += " on the left";
      break;
    case WindSide::kRight:
      text += " on the right";
      break;
  }
  return text;
}

std::string Sails(const YachtFacts& y) {
  std::string text = "  Sails: ";
  text += SailPlanName(y.sailPlan);
  text += ", tension ";
  text += std::to_string(y.tensionSetting);
  // Each phrase ends in "tension " because the suggested setting is appended right after the
  // switch; a new rule must end the same way.
  switch (y.trimRule) {
    case TrimRule::kHalfTheWindAngle:
      text += "; half the wind angle: tension ";
      break;
    case TrimRule::kWrongSide:
      text += "; sail on the wrong side: tension ";
      break;
    case TrimRule::kCentred:
      text += "; sail on the centre line: tension ";
      break;
  }
  text += std::to_string(y.suggestedSetting);
  // A null character means there is no key to suggest, and the bracket is left out.
  if (y.suggestedKey != '\0') {
    text += " (key ";
    text += y.suggestedKey;
    text += ')';
  }
  if (y.trimRule == TrimRule::kWrongSide) text += " brings it across";
  if (y.trimRule == TrimRule::kCentred) text += " lets it out to its side";
  return text;
}

std::string Heel(const YachtFacts& y) {
  std::string text = "  Heel ";
  text += std::to_string(y.heelDegrees);
  text += " degrees (capsizes at ";
  text += std::to_string(y.capsizeHeelDegrees);
  text += ')';
  if (y.inWindShadow) text += "; in wind shadow";
  // Being off the course hides the warning that the boundary is near; wind shadow is reported
  // independently of both.
  if (y.offCourse) {
    text += "; off the course";
  } else if (y.boundaryNear) {
    text += "; course boundary near";
  }
  return text;
}

// Needs a decided match: winner must be 1 or 2, so that 3 - winner is the loser (winner 1 gives
// boat 2). A decidedBy outside 1 to 3 gives the bare result without a cause.
std::string MatchDecided(const GuideFacts& facts) {
  const std::string& winner = facts.yachts[facts.winner].name;
  const std::string& other = facts.yachts[3 - facts.winner].name;
  switch (facts.decidedBy) {
    case 1:
      return "The yachts collided: " + winner + " wins the match on the protest";
    case 2:
      return other + " ran off the course: " + winner + " wins the match on protest";
    case 3:
      return other + " capsized: " + winner + " wins the match";
    default:
      return winner + " wins the match";
  }
}

}  // namespace

// Serves both the race line and the change event, so the two word a mode alike.
std::string WayOfPlayName(int playMode) {
  switch (playMode) {
    case 1:
      return "watch";
    case 2:
      return "two players";
    default:
      return "against the computer";
  }
}

// With no events the result has 14 lines: 2 for the race and 6 for each of 2 yachts. Each event
// adds one more.
std::vector<std::string> GuideLines(const GuideFacts& facts,
                                    const std::vector<std::string>& events) {
  std::vector<std::string> lines;
  std::string race = "Race clock ";
  race += facts.clockText;
  race += "; way of play: ";
  race += WayOfPlayName(facts.playMode);
  race += facts.keysCount ? "; keys count" : "; keys do not count yet";
  lines.push_back(race);
  lines.push_back(facts.lead.empty() ? "Lead: no yacht has started" : "Lead: " + facts.lead);

  // The player's yacht first; boat 1 first when both or neither are.
  int first = 1;
  if (facts.yachts[2].sailedBy == Helmsman::kPlayer &&
      facts.yachts[1].sailedBy != Helmsman::kPlayer) {
    first = 2;
  }
  // 3 - first is the other boat, so first 2 gives the order 2, 1.
  for (const int b : {first, 3 - first}) {
    const YachtFacts& y = facts.yachts[b];
    lines.push_back(Header(y));
    lines.push_back(Progress(y));
    lines.push_back(Order(y));
    lines.push_back(Wind(y));
    lines.push_back(Sails(y));
    lines.push_back(Heel(y));
  }
  for (const std::string& event : events) lines.push_back("Event: " + event);
  return lines;
}

std::vector<std::string> EventsBetween(const GuideFacts& before, const GuideFacts& after) {
  std::vector<std::string> events;
  for (int b = 1; b <= 2; ++b) {
    const YachtFacts& was = before.yachts[b];
    const YachtFacts& is = after.yachts[b];
    const std::string& name = is.name;
    // The three branches exclude one another, so a yacht yields at most one start event per
    // comparison. Only the two snapshots count: a stage entered and left between them goes
    // unreported.
    if (is.stage == RaceStage::kEarlyStart && was.stage == RaceStage::kBeforeStart) {
      events.push_back(name + " started early and must go back behind the line");
    } else if (is.stage == RaceStage::kBeforeStart && was.stage == RaceStage::kEarlyStart) {
      events.push_back(name + " is back behind the line");
    } else if (was.stage == RaceStage::kBeforeStart && is.stage != RaceStage::kBeforeStart &&
               is.stage != RaceStage::kEarlyStart) {
      events.push_back(name + " has started");
    }
    // Finished and parked count as one state here, so a yacht that goes from finished to parked is
    // not announced a second time.
    const bool wasFinished = was.stage == RaceStage::kFinished || was.stage == RaceStage::kParked;
    const bool isFinished = is.stage == RaceStage::kFinished || is.stage == RaceStage::kParked;
    // Several marks may be rounded between snapshots, and each gets its own event: from 1 to 3
    // reports marks 2 and 3. An unchanged or lower count reports none.
    for (int mark = was.marksRounded + 1; mark <= is.marksRounded; ++mark) {
      events.push_back(name + " has rounded " + MarkBuoyName(mark));
    }
    if (isFinished && !wasFinished) events.push_back(name + " has finished");
  }
  if (before.playMode != after.playMode) {
    events.push_back("Way of play now: " + WayOfPlayName(after.playMode));
  }
  // Fires only on the step from no winner (0) to a winner, which also meets what MatchDecided
  // needs. It comes after the events of both yachts and the change of play.
  if (after.winner != 0 && before.winner == 0) events.push_back(MatchDecided(after));
  return events;
}

}  // namespace kelvane
