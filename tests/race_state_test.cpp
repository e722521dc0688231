// The race state on its own: the start of a race, the codes of a yacht's progress and of a
// match's outcome, and who steers each yacht.
#include "model/race_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/angles.h"
#include "model/leg_status.h"
#include "model/outcome_code.h"
#include "model/play_mode.h"
#include "tests/recording_seam.h"

namespace kelvane {
namespace {

using testing::RecordedRace;

TEST(ResetRaceState, TheFirstNumberPlacesTheYachtsAndTheSecondTheWind) {
  struct Case {
    float first, second;
    float x1;  // boat 2 lies at 700 - x1, and the yacht left of the middle faces left
    float windSpeed;
  };
  const Case cases[] = {
      {0.5f, 0.0f, 355, 15},         // exactly 0.5: boat 1 right of the middle
      {0.50001f, 0.5f, 345, 17.5f},  // anything above: left of it
      {0.0f, 0.9999f, 355, 0.9999f * 5 + 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    RecordedRace rig;
    rig.seam.randoms = {c.first, c.second};
    ResetRaceState(rig.race);
    EXPECT_TRUE(rig.seam.randoms.empty());  // two numbers drawn, in this order
    EXPECT_EQ(rig.seam.Names(), (std::vector<std::string>{"Random", "Random"}));
    const RaceState& st = rig.st;
    EXPECT_EQ(st.boats[1].posX, c.x1);
    EXPECT_EQ(st.boats[2].posX, 700 - c.x1);
    EXPECT_EQ(st.boats[1].heading, c.x1 < 350 ? kPi : 0.0f);
    EXPECT_EQ(st.boats[2].heading, c.x1 < 350 ? 0.0f : kPi);
    EXPECT_EQ(st.windSpeed, c.windSpeed);
    EXPECT_EQ(st.windDirection, -kPi * 0.5f);
    for (int b = 1; b <= 2; ++b) {
      EXPECT_EQ(st.boats[b].legStatus, kBeforeStartStatus);
      EXPECT_EQ(st.boats[b].sailTension, kPi * 0.25f);
      EXPECT_EQ(st.boats[b].trackIndex, 1);
      EXPECT_EQ(st.boats[b].trackY[20], 376);
    }
  }
}

TEST(SetLegStatus, OnlyAChangeIsReported) {
  RecordedRace rig;
  rig.st.boats[2].legStatus = 11;
  SetLegStatus(rig.race, 2, 11);
  EXPECT_TRUE(rig.seam.calls.empty());
  SetLegStatus(rig.race, 2, 21);
  EXPECT_EQ(rig.st.boats[2].legStatus, 21);
  ASSERT_EQ(rig.seam.calls.size(), 1u);
  EXPECT_EQ(rig.seam.calls[0].name, "LegStatusChanged");
  EXPECT_EQ(rig.seam.calls[0].number, 2);
  EXPECT_EQ(rig.seam.calls[0].from, 11);
  EXPECT_EQ(rig.seam.calls[0].to, 21);
}

TEST(TakeSnapshot, CopiesTheCurrentYacht) {
  RaceState s;
  BoatState& b = s.boats[2];
  b.posX = 123;
  b.posY = 234;
  b.heading = 1.5f;
  b.heelAngle = -0.25f;
  b.boomAngle = 0.75f;
  s.boat = 2;
  TakeSnapshot(s);
  EXPECT_EQ(s.prevPosX, 123);
  EXPECT_EQ(s.prevPosY, 234);
  EXPECT_EQ(s.prevHeading, 1.5f);
  EXPECT_EQ(s.prevHeelAngle, -0.25f);
  EXPECT_EQ(s.prevBoomAngle, 0.75f);
}

TEST(LegStatus, ReadByName) {
  struct Case {
    float code;
    int leg, phase;
    bool started, finished, parked;
    RaceStage stage;
    int marksRounded;
  };
  const Case cases[] = {
      {-1, -1, 0, false, false, false, RaceStage::kEarlyStart, -2},
      {0, 0, 0, false, false, false, RaceStage::kBeforeStart, -1},
      {1, 1, 0, true, false, false, RaceStage::kRacing, 0},
      {21, 1, 2, true, false, false, RaceStage::kRacing, 0},
      {15, 5, 1, true, false, false, RaceStage::kRacing, 4},
      {6, 6, 0, true, false, false, RaceStage::kLastLeg, 5},
      {16, 6, 1, true, false, false, RaceStage::kLastLeg, 5},
      {7, 7, 0, true, true, false, RaceStage::kFinished, 6},
      {17, 7, 1, true, true, false, RaceStage::kFinished, 6},
      {27, 7, 2, true, true, true, RaceStage::kParked, 6},
      // A code between whole numbers is read as the nearest, halves away from zero.
      {10.5f, 1, 1, true, false, false, RaceStage::kRacing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(LegOf(c.code), c.leg);
    EXPECT_EQ(RoundingPhaseOf(c.code), c.phase);
    EXPECT_EQ(HasStarted(c.code), c.started);
    EXPECT_EQ(HasFinished(c.code), c.finished);
    EXPECT_EQ(IsParked(c.code), c.parked);
    EXPECT_EQ(IsEarlyStart(c.code), c.code < 0);
    EXPECT_EQ(StageOf(c.code), c.stage);
    EXPECT_EQ(MarksRounded(c.code), c.marksRounded);
    if (c.code == static_cast<int>(c.code)) {
      EXPECT_EQ(LegStatusCode(c.leg, c.phase), c.code);
    }
  }
  EXPECT_EQ(LegStatusCode(7, 1), kClearOfFinishStatus);
  EXPECT_EQ(LegStatusCode(7, 2), kParkedStatus);
}

TEST(OutcomeCode, ReasonAndWinner) {
  struct Case {
    OutcomeReason reason;
    int winner;
    float code;
  };
  const Case cases[] = {
      {OutcomeReason::kFinished, 1, 1},          {OutcomeReason::kFinished, 2, 2},
      {OutcomeReason::kCollisionProtest, 1, 11}, {OutcomeReason::kCollisionProtest, 2, 12},
      {OutcomeReason::kBoundaryProtest, 1, 21},  {OutcomeReason::kBoundaryProtest, 2, 22},
      {OutcomeReason::kOtherCapsized, 1, 31},    {OutcomeReason::kOtherCapsized, 2, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(OutcomeCode(c.reason, c.winner), c.code);
    EXPECT_EQ(WinnerOf(c.code), c.winner);
    EXPECT_EQ(ReasonOf(c.code), c.reason);
  }
  // Before a match is decided the code is 0: no reason, no winner.
  EXPECT_EQ(ReasonOf(0), OutcomeReason::kFinished);
  EXPECT_EQ(WinnerOf(0), 0);
}

TEST(PlayMode, WhoSteersEachYacht) {
  struct Case {
    float playMode;
    int b;
    float legStatus;
    bool player, computer;
  };
  const Case cases[] = {
      {0, 1, 3, true, false},
      {0, 2, 3, false, true},
      {1, 1, 3, false, true},
      {1, 2, 3, false, true},
      {2, 1, 3, true, false},
      {2, 2, 3, true, false},
      // A finished yacht is sailed by the computer, though a player sails it by the mode.
      {0, 1, 17, true, true},
      {2, 2, 7, true, true},
      {2, 1, 27, true, true},
      // An early starter is still the player's.
      {0, 1, -1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.playMode << " " << c.b << " " << c.legStatus);
    RaceState st;
    st.playMode = c.playMode;
    st.boats[c.b].legStatus = c.legStatus;
    EXPECT_EQ(IsPlayerByMode(st, c.b), c.player);
    EXPECT_EQ(IsComputerSteered(st, c.b), c.computer);
  }
}

}  // namespace
}  // namespace kelvane
