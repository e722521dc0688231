// The guide's facts of a race state, and the lines and events made of them.
#include "guide/guide_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "guide/guide_log.h"
#include "guide/guide_text.h"
#include "model/angles.h"
#include "model/race_state.h"
#include "test_support.h"

namespace kelvane {
namespace {

// Both yachts on the course, boat 1 under study; the wind from the top of the course.
RaceState Race() {
  // A default state with both boats at leg status 0 and way of play 0 is what the tests build on,
  // each setting just the fields it studies. Boats are numbered from 1, so slot 0 of the array is
  // left alone.
  RaceState st;
  st.boats[1].boatName = "AUSTRALIA II";
  st.boats[2].boatName = "LIBERTY";
  for (int b = 1; b <= 2; ++b) {
    st.boats[b].posX = 250;
    st.boats[b].posY = 200;
    // Straight up the course, which is head to wind here. Tests that need another wind angle or
    // bow position must set the heading themselves.
    st.boats[b].heading = kPi * 0.5f;
  }
  // The direction the wind blows towards, not where it comes from: a yacht heading +pi/2 meets it
  // on the bow, one heading -pi/2 has it dead astern.
  st.windDirection = -kPi * 0.5f;
  // One count is 15 seconds of race time, so 30 reads as 0:07:30 in the guide's text.
  st.raceClock = 30;
  return st;
}

// One row gives the leg status and way of play of boat 1, then the facts expected from them.
struct ProgressCase {
  const char* what;
  // The units digit is the leg, 0 before the start and 7 once finished; the tens digit is a step
  // within it. So 1 and 21 are both leg 1, and 12 is leg 2. -1 stands apart as an early start.
  float legStatus;
  // 0 is a player against the computer, 1 watching, 2 two players. Boat 1 is the player's in 0 and
  // 2, and the computer's in 1.
  float playMode;
  RaceStage stage;
  // One less than the leg while racing, so status 24 gives 3. It stays at 5 after the finish and
  // is 0 before the start.
  int marksRounded;
  // Empty when no mark lies ahead: before the start, after an early start and once finished.
  const char* nextMark;
  Helmsman sailedBy;
};

// GoogleTest finds this through the parameter's type, so it must stay in the same namespace as the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) {
  *os << c.what;
}

class ProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressTest, FollowsTheLegStatus) {
  const ProgressCase& c = GetParam();
  RaceState st = Race();
  st.boats[1].legStatus = c.legStatus;
  st.playMode = c.playMode;
  const YachtFacts y = FactsOfRace(st, {}).yachts[1];
  EXPECT_EQ(y.stage, c.stage);
  EXPECT_EQ(y.marksRounded, c.marksRounded);
  EXPECT_EQ(y.nextMark, c.nextMark);
  EXPECT_EQ(y.sailedBy, c.sailedBy);
  // The rounding order is the same for every row, whatever the leg; buoys 1 and 3 are passed more
  // than once, so a name alone does not tell the leg.
  EXPECT_EQ(y.roundingOrder[0], "Buoy 1");
  EXPECT_EQ(y.roundingOrder[2], "Buoy 3");
  EXPECT_EQ(y.roundingOrder[4], "Buoy 3");
  EXPECT_EQ(y.roundingOrder[5], "finish");
}

constexpr Helmsman kYou = Helmsman::kPlayer;
constexpr Helmsman kComputer = Helmsman::kComputer;

INSTANTIATE_TEST_SUITE_P(
    Legs, ProgressTest,
    ::testing::Values(
        ProgressCase{"before the start", 0, 0, RaceStage::kBeforeStart, 0, "", kYou},
        ProgressCase{"early start", -1, 0, RaceStage::kEarlyStart, 0, "", kYou},
        ProgressCase{"leg 1", 1, 0, RaceStage::kRacing, 0, "Buoy 1", kYou},
        ProgressCase{"leg 1 rounding", 21, 1, RaceStage::kRacing, 0, "Buoy 1", kComputer},
        ProgressCase{"leg 2", 12, 2, RaceStage::kRacing, 1, "Buoy 2", kYou},
        ProgressCase{"leg 3", 3, 0, RaceStage::kRacing, 2, "Buoy 3", kYou},
        ProgressCase{"leg 4", 24, 0, RaceStage::kRacing, 3, "Buoy 1", kYou},
        ProgressCase{"leg 5", 15, 0, RaceStage::kRacing, 4, "Buoy 3", kYou},
        ProgressCase{"last leg", 16, 0, RaceStage::kLastLeg, 5, "Buoy 1", kYou},
        // A finished yacht is sailed clear by the computer even in a player's mode.
        ProgressCase{"finished", 7, 0, RaceStage::kFinished, 5, "", Helmsman::kFinished},
        ProgressCase{"clear of the finish", 17, 2, RaceStage::kFinished, 5, "",
                     Helmsman::kFinished},
        ProgressCase{"parked", 27, 0, RaceStage::kParked, 5, "", Helmsman::kParked}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) {
      std::string name = info.param.what;
      // GoogleTest accepts only letters, digits and underscores in a test name, and no two alike
      // within a suite. Only spaces are replaced here, so a new row's text must hold no other
      // punctuation.
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

struct SailingCase {
  const char* what;
  float heading;
  float boomAngle;
  int boat;
  float playMode;
  int windOffBow;
  WindSide side;
  int suggested;
  char key;  // for this yacht's player, '\0' for the computer's yacht
  TrimRule rule;
};

void PrintTo(const SailingCase& c, std::ostream* os) {
  *os << c.what;
}

class SailingTest : public ::testing::TestWithParam<SailingCase> {};

constexpr TrimRule kHalf = TrimRule::kHalfTheWindAngle;
constexpr TrimRule kWrong = TrimRule::kWrongSide;

// The wind blows down the course; the suggestion is the computer skipper's trim, as its
// nearest setting and the key of that setting in the yacht's key map.
TEST_P(SailingTest, GivesTheWindAngleAndTheSkippersTension) {
  const SailingCase& c = GetParam();
  RaceState st = Race();
  st.playMode = c.playMode;
  st.boats[c.boat].legStatus = 1;
  st.boats[c.boat].heading = c.heading;
  st.boats[c.boat].boomAngle = c.boomAngle;
  const YachtFacts y = FactsOfRace(st, {}).yachts[c.boat];
  EXPECT_EQ(y.windOffBowDegrees, c.windOffBow);
  EXPECT_EQ(y.windSide, c.side);
  EXPECT_EQ(y.suggestedSetting, c.suggested);
  EXPECT_EQ(y.suggestedKey, c.key);
  EXPECT_EQ(y.trimRule, c.rule);
}

INSTANTIATE_TEST_SUITE_P(
    Winds, SailingTest,
    ::testing::Values(
        // Head to wind: no angle to halve, and a centred boom is on neither side.
        SailingCase{"head to wind", kPi * 0.5f, 0, 1, 0, 0, WindSide::kHeadToWind, 0, '0', kHalf},
        // Dead astern: the sail let right out, or pulled in to come across from the wrong side.
        SailingCase{"dead astern", -kPi * 0.5f, -0.5f, 1, 0, 180, WindSide::kDeadAstern, 9, '9',
                    kHalf},
        SailingCase{"dead astern, sail on the wrong side", -kPi * 0.5f, 0.5f, 1, 0, 180,
                    WindSide::kDeadAstern, 1, '1', kWrong},
        // Nine degrees off dead astern, the wind over the left side and the boom on the right:
        // half the angle would be setting 9 (85 degrees), the skipper pulls the sail in.
        SailingCase{"broad reach, sail on the wrong side", kPi*(-0.5f + 9.0f / 180), -0.5f, 1, 0,
                    171, WindSide::kLeft, 1, '1', kWrong},
        // Heading right, the wind from the top comes over the left side: 45 degrees is setting 5.
        SailingCase{"beam reach, boat 1 of two", 0, 0.5f, 1, 2, 90, WindSide::kLeft, 5, 'Q', kHalf},
        SailingCase{"beam reach, boat 2 of two", kPi, -0.5f, 2, 2, 90, WindSide::kRight, 5, 'U',
                    kHalf},
        // A sail pulled in to the centre line (tension 0) with the wind on the beam.
        SailingCase{"beam reach, sail on the centre line", 0, 0, 1, 0, 90, WindSide::kLeft, 1, '1',
                    TrimRule::kCentred},
        SailingCase{"computer's yacht", kPi, -0.5f, 2, 0, 90, WindSide::kRight, 5, '\0', kHalf}),
    [](const ::testing::TestParamInfo<SailingCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name) {
        if (ch == ' ' || ch == ',' || ch == '\'') ch = '_';
      }
      return name;
    });

// The bow's position, not the stern's, and the two answers expected for it. A yacht off the course
// still has the boundary near, so off without near does not occur in the rows.
struct EdgeCase {
  float bowX;
  float bowY;
  bool near;
  bool off;
};

class EdgeTest : public ::testing::TestWithParam<EdgeCase> {};

// The bow, 10 units ahead of the stern, decides: the boundary shows on the margin and the
// yacht is off the course only beyond the limit.
TEST_P(EdgeTest, TellsTheBoundaryFromTheBow) {
  const EdgeCase& c = GetParam();
  RaceState st = Race();
  st.boats[1].heading = 0;  // the bow 10 units to the right of the stern
  // The state stores the stern, so the bow wanted is turned back into one: a bow at 28 needs a
  // stern at 18. Heading 0 moves the bow in x alone, which is why posY takes bowY unchanged.
  st.boats[1].posX = c.bowX - 10;
  st.boats[1].posY = c.bowY;
  const YachtFacts y = FactsOfRace(st, {}).yachts[1];
  EXPECT_EQ(y.boundaryNear, c.near);
  EXPECT_EQ(y.offCourse, c.off);
}

// Rows sit on either side of each limit, and the limits themselves count as inside: at x = 28 the
// boundary shows and at 28.5 it does not; x = 8 is still on the course and 7.5 is off; 499 is on
// and 499.5 off.
INSTANTIATE_TEST_SUITE_P(
    Course, EdgeTest,
    ::testing::Values(EdgeCase{250, 200, false, false}, EdgeCase{28.5f, 200, false, false},
                      EdgeCase{28, 200, true, false}, EdgeCase{8, 200, true, false},
                      EdgeCase{7.5f, 200, true, true}, EdgeCase{499, 383, true, false},
                      EdgeCase{499.5f, 200, true, true}, EdgeCase{250, 15.9f, true, true}));

TEST(GuideFactsTest, TakeTheShadowKeysAndCapsizeHeelGiven) {
  RaceState st = Race();
  st.boats[2].heelAngle = -0.5f;
  GuideInputs inputs;
  inputs.inWindShadow[2] = true;
  inputs.keysCount = true;
  const GuideFacts f = FactsOfRace(st, inputs);
  EXPECT_FALSE(f.yachts[1].inWindShadow);
  EXPECT_TRUE(f.yachts[2].inWindShadow);
  EXPECT_TRUE(f.keysCount);
  // 0.5 radians is 28.6 degrees, rounded to 29; the side of the heel is dropped.
  EXPECT_EQ(f.yachts[2].heelDegrees, 29);
  EXPECT_EQ(f.yachts[2].capsizeHeelDegrees, 56);
  EXPECT_TRUE(f.yachts[1].upperConsole);
  EXPECT_TRUE(f.yachts[1].filledMarker);
  EXPECT_FALSE(f.yachts[2].upperConsole);
  EXPECT_FALSE(f.yachts[2].filledMarker);
}

struct LeadCase {
  float leg1, leg2;
  // Race clock counts at which each boat started, kept in markTime[1]; 0 goes with a boat that has
  // not started.
  float start1, start2;
  const char* lead;
};

class LeadTest : public ::testing::TestWithParam<LeadCase> {};

TEST_P(LeadTest, IsTheReportLastShown) {
  const LeadCase& c = GetParam();
  RaceState st = Race();
  st.boats[1].legStatus = c.leg1;
  st.boats[2].legStatus = c.leg2;
  st.boats[1].markTime[1] = c.start1;
  st.boats[2].markTime[1] = c.start2;
  EXPECT_EQ(FactsOfRace(st, {}).lead, c.lead);
}

// An early starter, at -1, does not count as started, so the other boat simply leads. With both
// away the gap is the difference in counts: 5 - 3 = 2 counts, or 30 seconds.
INSTANTIATE_TEST_SUITE_P(
    Reports, LeadTest,
    ::testing::Values(LeadCase{0, -1, 0, 0, ""}, LeadCase{0, 11, 0, 3, "At START :LIBERTY Leads"},
                      LeadCase{2, -1, 3, 0, "At START :AUSTRALIA II Leads"},
                      LeadCase{11, 1, 3, 5, "At START :AUSTRALIA II 's lead = 0m  30s "}));

TEST(GuideFactsTest, ClockShowsTheCountDownWithItsSign) {
  RaceState st = Race();
  // At 15 seconds a count, -20 is 300 seconds before the start, and 241 is 3615 seconds, which
  // carries into the hours as 1:00:15.
  st.raceClock = -20;
  EXPECT_EQ(FactsOfRace(st, {}).clockText, "-0:05:00");
  st.raceClock = 241;
  EXPECT_EQ(FactsOfRace(st, {}).clockText, "1:00:15");
}

struct EventCase {
  float legBefore, legAfter;
  float modeBefore, modeAfter;
  // The whole list in order, so an unexpected extra event fails the case too. A yacht's own event
  // comes before the change of play.
  std::vector<std::string> events;
};

class EventTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventTest, AreTheChangesBetweenTwoTurns) {
  const EventCase& c = GetParam();
  RaceState st = Race();
  st.boats[2].legStatus = c.legBefore;
  st.playMode = c.modeBefore;
  // Taken before the state is changed below: the events come only from comparing two sets of
  // facts.
  const GuideFacts before = FactsOfRace(st, {});
  st.boats[2].legStatus = c.legAfter;
  st.playMode = c.modeAfter;
  EXPECT_EQ(EventsBetween(before, FactsOfRace(st, {})), c.events);
}

// Moving between steps of one leg, as from 1 to 11 or 17 to 27, is no event; only a change of the
// units digit, or to or from -1, is reported. From 22 to 3 the leg goes from 2 to 3, so Buoy 2 was
// rounded.
INSTANTIATE_TEST_SUITE_P(
    Changes, EventTest,
    ::testing::Values(
        EventCase{0, 0, 0, 0, {}}, EventCase{1, 11, 0, 0, {}},
        EventCase{0, 1, 0, 0, {"LIBERTY has started"}},
        EventCase{0, -1, 0, 0, {"LIBERTY started early and must go back behind the line"}},
        EventCase{-1, 0, 0, 0, {"LIBERTY is back behind the line"}},
        EventCase{22, 3, 0, 0, {"LIBERTY has rounded Buoy 2"}},
        EventCase{25, 6, 0, 0, {"LIBERTY has rounded Buoy 3"}},
        EventCase{16, 7, 0, 0, {"LIBERTY has finished"}}, EventCase{7, 17, 0, 0, {}},
        EventCase{17, 27, 0, 0, {}}, EventCase{3, 3, 0, 1, {"Way of play now: watch"}},
        EventCase{21, 2, 1, 2, {"LIBERTY has rounded Buoy 1", "Way of play now: two players"}}));

struct DecidedCase {
  // 0 leaves the result to the finishing counts. Otherwise the tens digit is the cause, 1 a
  // collision, 2 leaving the course, 3 a capsize, and the units digit is the winner: 22 means boat
  // 1 ran off and boat 2 wins.
  float outcomeCode;
  float finish1, finish2;  // finishing counts; 0: still racing
  const char* event;       // nullptr: nothing decided yet
};

class DecidedTest : public ::testing::TestWithParam<DecidedCase> {};

TEST_P(DecidedTest, NamesTheWinnerAndHow) {
  const DecidedCase& c = GetParam();
  RaceState st = Race();
  const GuideFacts before = FactsOfRace(st, {});
  st.outcomeCode = c.outcomeCode;
  for (int b = 1; b <= 2; ++b) {
    const float finish = b == 1 ? c.finish1 : c.finish2;
    // A boat with a finishing count is put clear of the finish, one without on the last leg, so
    // that leg status and time agree.
    st.boats[b].legStatus = finish != 0 ? 17 : 6;
    st.boats[b].markTime[7] = finish;
  }
  const std::vector<std::string> events = EventsBetween(before, FactsOfRace(st, {}));
  if (c.event == nullptr) {
    // Other events may well be there, such as a yacht finishing; only an announced winner would be
    // wrong.
    EXPECT_TRUE(events.empty() || events.back().find("wins") == std::string::npos);
  } else {
    ASSERT_FALSE(events.empty());
    // The result must be the last event, after what the yachts themselves did in the same turn.
    EXPECT_EQ(events.back(), c.event);
  }
}

// One boat home decides nothing by time. With both home the lower count wins, and equal counts go
// to boat 1. An outcome code decides at once, even with a boat still racing, as in the row with
// code 21.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, DecidedTest,
    ::testing::Values(
        DecidedCase{0, 0, 0, nullptr}, DecidedCase{0, 90, 0, nullptr},
        DecidedCase{0, 90, 95, "AUSTRALIA II wins the match"},
        DecidedCase{0, 95, 90, "LIBERTY wins the match"},
        DecidedCase{0, 90, 90, "AUSTRALIA II wins the match"},
        DecidedCase{11, 0, 0, "The yachts collided: AUSTRALIA II wins the match on the protest"},
        DecidedCase{12, 0, 0, "The yachts collided: LIBERTY wins the match on the protest"},
        DecidedCase{22, 0, 0, "AUSTRALIA II ran off the course: LIBERTY wins the match on protest"},
        DecidedCase{21, 90, 0,
                    "LIBERTY ran off the course: AUSTRALIA II wins the match on protest"},
        DecidedCase{31, 0, 0, "LIBERTY capsized: AUSTRALIA II wins the match"}));

TEST(GuideTextTest, NamesEachYachtAndEndsWithTheEvents) {
  RaceState st = Race();
  st.boats[1].legStatus = 12;
  const std::vector<std::string> lines =
      GuideLines(FactsOfRace(st, {}), {"AUSTRALIA II has rounded Buoy 1"});
  ASSERT_GE(lines.size(), 3u);
  // rfind with position 0 matches only at the start of the line, so the rest of its wording is
  // left open.
  EXPECT_EQ(lines[0].rfind("Race clock 0:07:30; way of play: against the computer", 0), 0u);
  EXPECT_EQ(lines[2].rfind("AUSTRALIA II (boat 1, upper console", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find("sailed by you"), std::string::npos) << lines[2];
  EXPECT_EQ(lines.back(), "Event: AUSTRALIA II has rounded Buoy 1");
  std::string all;
  // Joined into one text, so the checks below do not depend on which line holds each phrase.
  for (const std::string& line : lines) all += line + "\n";
  EXPECT_NE(all.find("Next: Buoy 2, keep it on your left"), std::string::npos) << all;
  EXPECT_NE(all.find("Marks 1 of 5: [x] Buoy 1 [ ] Buoy 2"), std::string::npos) << all;
  EXPECT_NE(all.find("LIBERTY (boat 2, lower console, hollow marker): sailed by the computer"),
            std::string::npos)
      << all;
}

// A match on two machines: this side's yacht first, sailed by you with the one-player keys; the
// other sailed by your friend, with no key to suggest.
TEST(GuideTextTest, AMatchOnTwoMachinesNamesYouAndYourFriend) {
  RaceState st = Race();
  st.playMode = 2;
  GuideInputs inputs;
  inputs.ownBoat = 2;
  const GuideFacts f = FactsOfRace(st, inputs);
  EXPECT_EQ(f.yachts[1].sailedBy, Helmsman::kFriend);
  EXPECT_EQ(f.yachts[2].sailedBy, Helmsman::kPlayer);
  EXPECT_EQ(f.yachts[1].suggestedKey, '\0');
  EXPECT_NE(std::string("0123456789").find(f.yachts[2].suggestedKey), std::string::npos)
      << f.yachts[2].suggestedKey;
  const std::vector<std::string> lines = GuideLines(f, {});
  EXPECT_EQ(lines[2].rfind("LIBERTY (boat 2", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find("sailed by you"), std::string::npos) << lines[2];
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  EXPECT_NE(all.find("AUSTRALIA II (boat 1, upper console, marker with centre line): sailed by "
                     "your friend"),
            std::string::npos)
      << all;
}

struct SailsCase {
  TrimRule rule;
  char key;
  const char* line;
};

// The sails line names the trim the suggestion comes from: half the wind angle promises only
// what it gives.
TEST(GuideTextTest, TheSailsLineSaysWhichTrimItSuggests) {
  for (const SailsCase& c : {
           SailsCase{
               TrimRule::kHalfTheWindAngle, '5',
               "  Sails: mainsail and jib, tension 3; half the wind angle: tension 5 (key 5)"},
           SailsCase{TrimRule::kWrongSide, '1',
                     "  Sails: mainsail and jib, tension 3; sail on the wrong side: tension 5 "
                     "(key 1) brings it across"},
           SailsCase{TrimRule::kCentred, '\0',
                     "  Sails: mainsail and jib, tension 3; sail on the centre line: tension 5 "
                     "lets it out to its side"},
       }) {
    GuideFacts facts = FactsOfRace(Race(), {});
    YachtFacts& y = facts.yachts[1];
    y.sailPlan = 1;
    y.tensionSetting = 3;
    y.suggestedSetting = 5;
    y.suggestedKey = c.key;
    y.trimRule = c.rule;
    const std::vector<std::string> lines = GuideLines(facts, {});
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
  }
}

// Nine degrees off dead astern with the boom on the wrong side, the skipper pulls the sail in
// rather than halve the angle, and the words say so.
TEST(GuideTextTest, ASailOnTheWrongSideIsSaidSo) {
  RaceState st = Race();
  st.boats[1].legStatus = 1;
  st.boats[1].heading = kPi * (-0.5f + 9.0f / 180);
  st.boats[1].boomAngle = -0.5f;
  st.boats[1].sailTension = kPi * 0.5f;
  std::string all;
  for (const std::string& line : GuideLines(FactsOfRace(st, {}), {})) all += line + "\n";
  EXPECT_NE(all.find("tension 9; sail on the wrong side: tension 1 (key 1) brings it across\n"),
            std::string::npos)
      << all;
}

// The text a backend shows follows the turns only while it is wanted, and counts the events so
// that a backend can tell the new ones.
TEST(GuideLogTest, HandsOverTheTextOnlyWhileWanted) {
  testing::Rig rig;
  rig.st() = Race();
  bool wanted = false;
  GuideLog log([&] { return wanted; });
  log.RaceScreenReady(rig.game);
  EXPECT_EQ(log.Shown().version, 0);
  EXPECT_EQ(log.Shown().lines.size(), 1u);  // the guide begins with the race screen

  rig.st().boats[2].legStatus = 1;
  log.TurnEnded(rig.game, 2);
  EXPECT_EQ(log.Shown().version, 0);  // not wanted: nothing worked out

  wanted = true;
  log.TurnEnded(rig.game, 2);
  EXPECT_EQ(log.Shown().version, 1);
  EXPECT_EQ(log.Shown().eventCount, 1);
  EXPECT_EQ(log.Shown().events, std::vector<std::string>{"LIBERTY has started"});
  EXPECT_EQ(log.Shown().lines.back(), "Event: LIBERTY has started");

  rig.st().boats[2].legStatus = 12;
  log.TurnEnded(rig.game, 2);
  EXPECT_EQ(log.Shown().eventCount, 2);
  EXPECT_EQ(log.Shown().events.back(), "LIBERTY has rounded Buoy 1");

  log.RaceEnded(rig.game);
  EXPECT_EQ(log.Shown().version, 3);

  // A new game: until its race screen is set up the guide says what it says before the first
  // race, and the count of events goes on.
  const std::vector<std::string> before{"The guide begins when the race screen is set up."};
  log.GameBegun(rig.game);
  EXPECT_EQ(log.Shown().version, 4);
  EXPECT_EQ(log.Shown().lines, before);
  EXPECT_TRUE(log.Shown().events.empty());
  EXPECT_EQ(log.Shown().eventCount, 2);
  EXPECT_EQ(log.Lines(rig.st()), before);
  log.TurnEnded(rig.game, 2);  // no race yet: nothing to follow
  EXPECT_EQ(log.Lines(rig.st()), before);
  log.GameBegun(rig.game);  // nothing changed, nothing handed over again
  EXPECT_EQ(log.Shown().version, 4);

  log.RaceScreenReady(rig.game);
  EXPECT_EQ(log.Shown().version, 5);
  EXPECT_GT(log.Shown().lines.size(), 1u);
  EXPECT_TRUE(log.Shown().events.empty());  // nothing of the last race's events
}

}  // namespace
}  // namespace kelvane
