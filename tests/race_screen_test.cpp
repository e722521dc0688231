// The race's seam on the screen side: what each call of the sailing and the rules draws, writes
// and sounds on the virtual PC, and the race's routines on a whole game, where the picture is
// the behaviour.
#include "screen/race_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/trace.h"
#include "model/angles.h"
#include "model/race_over.h"
#include "rules/incidents.h"
#include "rules/lead_report.h"
#include "rules/mark_rounding.h"
#include "sailing/commands.h"
#include "sailing/wind.h"
#include "screen/boat_drawing.h"
#include "screen/buoy_marks.h"
#include "screen/game.h"
#include "screen/message_line.h"
#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::CountLit;
using testing::PixelArt;
using testing::Rig;

// The comparison is exact, so pass the very frequency the game sounds; each match adds 1 because
// the bool converts to int.
int NotesAt(Rig& rig, double frequency) {
  int n = 0;
  for (const SoundNote& note : rig.pc.Sound().Notes()) n += note.frequency == frequency;
  return n;
}

TEST(RaceScreen, RandomNumbersAreThePlatformsOwn) {
  Rig rig;
  // A second machine is needed because drawing twice from one generator would advance it. With the
  // same seed of 77, the two must stay in step over five draws.
  Rig reference;
  rig.pc.Randomize(77);
  reference.pc.Randomize(77);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(rig.game.screen.Random(), reference.pc.Random()) << k;
}

TEST(RaceScreen, BusyWaitTakesItsCounts) {
  Rig rig;
  // The backend's clock is virtual, so the wait can be measured almost exactly and does not depend
  // on the speed of the host.
  const double before = rig.backend.now;
  rig.game.screen.BusyWait(20000);
  EXPECT_NEAR(rig.backend.now - before, 20000 * VirtualPC::kSecondsPerCount, 1e-9);
}

TEST(RaceScreen, EveryTuneSounds) {
  for (RaceTune tune : {RaceTune::kIncident, RaceTune::kCrewCall, RaceTune::kWindShadow,
                        RaceTune::kEarlyStart, RaceTune::kFinish}) {
    SCOPED_TRACE(static_cast<int>(tune));
    // A new rig for each tune, so that the notes of an earlier one cannot satisfy the check.
    Rig rig;
    rig.game.screen.PlayTune(tune);
    EXPECT_FALSE(rig.pc.Sound().Notes().empty());
  }
}

TEST(RaceScreen, TheMarkToneIsFiveTicksAt500) {
  Rig rig;
  rig.game.screen.SoundMarkTone();
  const std::vector<SoundNote>& notes = rig.pc.Sound().Notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].frequency, 500);
  // A tick is 1/18.2 of a second, so five of them last about 0.275 seconds.
  EXPECT_NEAR(notes[0].duration, 5 / 18.2, 1e-3);
}

TEST(RaceScreen, TopLineFromColumnOne) {
  Rig rig;
  rig.pc.MoveCursor(1, 1);
  // Filling the row first shows which columns the call overwrites. The call is 26 + 36 = 62
  // characters long, so the last 18 x's must survive.
  rig.pc.PrintText(std::string(80, 'x'));
  const std::string call = " LIBERTY has right of way " + std::string(36, ' ');
  rig.game.screen.ShowTopLine(call);
  EXPECT_EQ(rig.pc.TextRow(1), call + std::string(80 - call.size(), 'x'));
}

TEST(RaceScreen, LeadReportFromColumnTwoOfTheFootRow) {
  Rig rig;
  rig.pc.MoveCursor(25, 1);
  rig.pc.PrintText(std::string(60, 'X'));  // a longer report left from before
  const std::string line = "At START :LIBERTY Leads" + std::string(23, ' ');
  rig.game.screen.ShowLeadReport(line);
  const std::string row = rig.pc.TextRow(25);
  // The report is 23 + 23 = 46 characters and covers columns 2 to 47. The X's on both sides, at
  // offsets 0 and 47, prove that it neither starts early nor runs over.
  EXPECT_EQ(row.substr(1, 46), line);
  EXPECT_EQ(row[0], 'X');
  EXPECT_EQ(row[47], 'X');
}

TEST(RaceScreen, MessageLineAsTheRaceEndShowsIt) {
  Rig shown;
  Rig reference;
  shown.pc.SetGraphicsMode();
  reference.pc.SetGraphicsMode();
  // Both screens start fully lit; on a dark one the check for a cleared pixel row would pass even
  // if nothing had been cleared.
  shown.pc.FilledBox(0, 0, 639, 199, 1);
  reference.pc.FilledBox(0, 0, 639, 199, 1);
  shown.game.screen.ShowMessageLine(3, " Each SYNDICATE has Lodged a PROTEST ");
  reference.st().messageRow = 3;
  reference.st().messageText = " Each SYNDICATE has Lodged a PROTEST ";
  ShowMessageLine(reference.game);
  EXPECT_EQ(shown.pc.TextRow(3), reference.pc.TextRow(3));
  EXPECT_NE(shown.pc.TextRow(3).find("Each SYNDICATE"), std::string::npos);
  EXPECT_EQ(PixelArt(shown.pc, 0, 20, 639, 28), PixelArt(reference.pc, 0, 20, 639, 28));
  EXPECT_EQ(CountLit(shown.pc, 10, 24, 498, 24), 0);  // the pixel row under the text cleared
}

TEST(RaceScreen, CourseBoundaryIsTheBoxRoundTheCourse) {
  Rig rig;
  rig.game.screen.ShowCourseBoundary();
  EXPECT_EQ(rig.pc.Pixel(8, 100), 1);
  EXPECT_EQ(rig.pc.Pixel(500, 100), 1);
  EXPECT_EQ(rig.pc.Pixel(200, 8), 1);
  EXPECT_EQ(rig.pc.Pixel(200, 191), 1);
  // The rectangle lies one pixel inside the four sides, so a stray line or a side drawn too far in
  // is caught.
  EXPECT_EQ(CountLit(rig.pc, 9, 9, 499, 190), 0);
}

TEST(RaceScreen, StartLineIsErased) {
  Rig rig;
  rig.pc.Line(154, 150, 490, 150, 1);
  // A guard pixel just left of the line: it must survive, which pins the left end of the erasing
  // to column 154.
  rig.pc.Plot(153, 150, 1);
  rig.game.screen.EraseStartLine();
  EXPECT_EQ(CountLit(rig.pc, 154, 150, 490, 150), 0);
  EXPECT_EQ(rig.pc.Pixel(153, 150), 1);
}

TEST(RaceScreen, FinishLineIsDrawnDashedWithItsLabel) {
  Rig rig;
  // The other glyphs are made to draw nothing, so any lit pixels in the label's area come from the
  // F. The table is indexed by character code less 31, which puts 'F' (70) at 39.
  rig.game.fontGlyph.fill("BR1");
  rig.game.fontGlyph['F' - 31] = "NU2BR1";  // the label's first letter: a stroke up
  EXPECT_EQ(CountLit(rig.pc, 360, 50, 480, 50), 0);
  rig.game.screen.ShowFinishLine();
  // Both ends are counted, so a solid line would give 480 - 360 + 1 = 121 lit pixels.
  const int lit = CountLit(rig.pc, 360, 50, 480, 50);
  EXPECT_GT(lit, 20);
  EXPECT_LT(lit, 121);  // dashed, not solid
  EXPECT_GT(CountLit(rig.pc, 430, 40, 445, 48), 0);
}

TEST(RaceScreen, HollowBuoyAsTheRaceLoopDrawsIt) {
  Rig shown;
  Rig reference;
  shown.game.screen.DrawBuoyHollow(kBuoy2);
  reference.st().workX = kBuoy2.x;
  reference.st().workY = kBuoy2.y;
  DrawMarkHollow(reference.game);
  EXPECT_EQ(PixelArt(shown.pc, 140, 44, 160, 56), PixelArt(reference.pc, 140, 44, 160, 56));
  // Two blank pictures would also be equal, so something must have been drawn.
  EXPECT_GT(CountLit(shown.pc, 140, 44, 160, 56), 0);
}

TEST(RaceScreen, CommandsAreEchoedOnTheirYachtsConsole) {
  Rig rig;
  rig.game.screen.EchoCommand(1, CommandQueue::kHelm, '<');
  rig.game.screen.EchoCommand(2, CommandQueue::kTrim, '7');
  // Offset 63 is column 64: the helm command shows there and the trim command two columns on, in
  // column 66. Yacht 1 has row 14 and yacht 2 row 24.
  EXPECT_EQ(rig.pc.TextRow(14).substr(63, 3), "<  ");
  EXPECT_EQ(rig.pc.TextRow(24).substr(63, 3), "  7");
  EXPECT_EQ(NotesAt(rig, 1500), 2);
  for (const SoundNote& note : rig.pc.Sound().Notes()) {
    EXPECT_NEAR(note.duration, 1 / 18.2, 1e-3);
  }
}

TEST(RaceScreen, LegStatusChangesGoToTheTrace) {
  testing::ScriptBackend backend;
  VirtualPC pc(backend);
  std::ostringstream out;
  TraceWriter trace(out);
  // The game is built by hand here because the trace writer is handed over in its constructor.
  Game game(pc, {}, &trace);
  game.st.raceClock = 12;
  game.screen.LegStatusChanged(2, 11, 21);
  EXPECT_EQ(out.str(),
            "{\"event\":\"legStatus\",\"raceClock\":12,\"boat\":2,\"from\":11,\"to\":21}\n");

  Rig untraced;  // no trace: nothing to tell
  // There is nothing to compare: the test passes if the call returns without a trace to write to.
  untraced.game.screen.LegStatusChanged(1, 0, 1);
}

// --- The race's routines on a whole game -----------------------------------------------------

// The wedge is drawn and erased over a lit patch of screen, so the erasing cuts the wedge's
// outline into it: the cut shows where the wedge was. Yacht 1's mid-point is at (105, 100),
// pixel (105, 50); yacht 2 lies straight downwind of it.
struct WedgeCase {
  const char* name;
  // The direction the wind blows toward: 0 is to the right and -pi/2 down the screen.
  float wind;
  float otherX, otherY, otherHeading;
  int left, top, right, bottom;  // every cut pixel lies in this rectangle
  int farX, farY;                // the arc straight downwind: a cut within 3 pixels of here
};
// GoogleTest finds this through the argument's namespace and prints the case's name in place of
// its raw bytes.
void PrintTo(const WedgeCase& c, std::ostream* os) {
  *os << c.name;
}

class ShadowWedgeTest : public ::testing::TestWithParam<WedgeCase> {};

TEST_P(ShadowWedgeTest, OutlinedDownwindOfTheShadowingYacht) {
  const WedgeCase& c = GetParam();
  Rig rig;
  RaceState& st = rig.st();
  st.boats[1].posX = 100;
  st.boats[1].posY = 100;
  st.boats[2].posX = c.otherX;
  st.boats[2].posY = c.otherY;
  st.boats[2].heading = c.otherHeading;
  // Yacht 2 is the current one, so it is the yacht tested for being in the shadow of yacht 1.
  st.boat = 2;
  st.loopBoat = 2;
  st.windDirection = c.wind;
  rig.pc.FilledBox(20, 20, 200, 100, 1);
  float apparent = 3;
  CheckWindShadow(rig.game.race, c.wind, apparent);
  // A wind of 0 shows that the shadow was found; without one, the wedge checks below would have
  // nothing to examine.
  ASSERT_EQ(apparent, 0);

  int cuts = 0;
  bool farCut = false;
  // The scan covers exactly the filled patch; beyond it the pixels were never lit and would be
  // taken for cuts.
  for (int y = 20; y <= 100; ++y) {
    for (int x = 20; x <= 200; ++x) {
      if (rig.pc.Pixel(x, y) != 0) continue;
      ++cuts;
      EXPECT_TRUE(x >= c.left && x <= c.right && y >= c.top && y <= c.bottom) << x << "," << y;
      farCut = farCut || (std::abs(x - c.farX) <= 3 && std::abs(y - c.farY) <= 3);
    }
  }
  // The rectangle check inside the loop passes when there are no cuts at all, so a minimum number
  // is required.
  EXPECT_GT(cuts, 20);
  EXPECT_TRUE(farCut);
}

// The arc lies 50 course units from yacht 1's mid-point (105, 100). Course y is halved on the
// screen and x is not: downwind that gives row 150 / 2 = 75, and to the right column 105 + 50 =
// 155.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowWedgeTest,
    ::testing::Values(
        // Wind down the course: a narrow wedge reaching 25 pixels down the screen.
        WedgeCase{"WindDown", -kPi * 0.5f, 105, 130, kPi * 0.5f, 92, 47, 118, 78, 105, 75},
        // Wind toward the right: the arc runs counter-clockwise across angle 0, the short way.
        WedgeCase{"WindRight", 0, 130, 100, 0, 102, 43, 158, 57, 155, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindShadowOnTheScreen, MessageTuneAndBoundary) {
  Rig rig;
  RaceState& st = rig.st();
  st.boats[1].boatName = "AUSTRALIA II";
  st.boats[2].boatName = "LIBERTY";
  st.boats[1].posX = 100;
  st.boats[1].posY = 100;
  st.boats[2].posX = 100;
  st.boats[2].posY = 150;
  st.boat = 2;
  st.loopBoat = 2;
  float apparent = 7.5f;
  CheckWindShadow(rig.game.race, -kPi * 0.5f, apparent);
  EXPECT_FALSE(rig.pc.Sound().Notes().empty());
  EXPECT_EQ(rig.pc.Pixel(8, 100), 1);  // the boundary drawn again after the wedge is erased
  EXPECT_NE(rig.pc.TextRow(1).find("MARKERS"), std::string::npos);  // back after the pause
}

TEST(LeadReportOnTheScreen, YachtOnTheStartLineIsRedrawnAfterTheErase) {
  Rig rig;
  RaceState& st = rig.st();
  st.boats[1].boatName = "AUSTRALIA II";
  st.boats[2].boatName = "LIBERTY";
  st.boats[1].posX = 100;
  st.boats[1].posY = 376;
  st.boats[1].legStatus = 1;
  st.boats[2].legStatus = 1;
  st.boat = 1;
  st.loopBoat = 1;
  BoatState& yacht = st.boats[2];
  yacht.posX = 300;
  yacht.posY = 306;  // the outline crosses course y = 300, pixel row 150
  yacht.heading = kPi * 0.5f;
  DrawBothBoatMarkers(rig.game);
  // Counted before the line is drawn over the hull, so the figure holds the yacht's own pixels
  // alone.
  const int onHull = CountLit(rig.pc, 290, 150, 310, 150);
  ASSERT_GT(onHull, 0);
  rig.pc.Line(154, 150, 490, 150, 1);
  ShowLeadReport(rig.game.race);
  EXPECT_EQ(CountLit(rig.pc, 154, 150, 280, 150), 0);
  // Equality catches both faults: leftovers of the line would raise the count, and a hull not
  // redrawn would lower it.
  EXPECT_EQ(CountLit(rig.pc, 290, 150, 310, 150), onHull);
  EXPECT_EQ(st.boat, 1);  // the current yacht again
  EXPECT_EQ(NotesAt(rig, 500), 1);
}

TEST(MarkRoundingOnTheScreen, EarlyStartShowsReStart) {
  Rig rig;
  RaceState& st = rig.st();
  st.boats[1].boatName = "AUSTRALIA II";
  st.boats[2].boatName = "LIBERTY";
  st.raceClock = -1;
  st.boat = 1;
  st.loopBoat = 1;
  BoatState& yacht = st.boats[1];
  yacht.heading = kPi * 0.5f;
  yacht.posX = 200;
  yacht.posY = 309;  // bow at (200, 299), over the line before the gun
  CheckMarkRounding(rig.game.race);
  EXPECT_EQ(yacht.legStatus, -1);
  EXPECT_EQ(rig.pc.TextRow(1).substr(29, 8), "re-start");
  EXPECT_FALSE(rig.pc.Sound().Notes().empty());  // the early start's tune
  // The 500 tone belongs to a mark or line properly passed, so an early start must not sound it.
  EXPECT_EQ(NotesAt(rig, 500), 0);
}

TEST(CommandsOnTheScreen, EchoAndToneOfOnePass) {
  Rig rig;
  rig.st().boat = 1;
  rig.st().boats[1].helmQueue = "<<<<";
  rig.st().boats[1].trimQueue = "J";
  ExecuteCommands(rig.game.race);
  // Four helm commands are queued, but one pass takes one from each queue. The two tones confirm
  // it, since repeated echoes of '<' would look the same on the console.
  EXPECT_EQ(rig.pc.TextRow(14).substr(63, 3), "< J");
  EXPECT_EQ(NotesAt(rig, 1500), 2);
}

TEST(IncidentsOnTheScreen, RunningOffShowsItsFourLines) {
  Rig rig;
  RaceState& st = rig.st();
  st.boats[1].boatName = "AUSTRALIA II";
  st.boats[2].boatName = "LIBERTY";
  st.boat = 2;
  st.boats[2].posX = 200;
  st.boats[2].posY = 384;  // beyond the south limit
  st.boats[1].posX = 300;
  st.boats[1].posY = 250;
  // Caught by hand rather than with EXPECT_THROW, because the exception's own flag is checked as
  // well; a normal return is reported as a failure.
  try {
    CheckIncidents(rig.game.race);
    ADD_FAILURE() << "the race went on";
  } catch (const RaceOver& over) {
    EXPECT_FALSE(over.finished);
  }
  // The tens give the reason, 2 for the boundary, and the units the winner: yacht 2 ran off, so
  // yacht 1 wins.
  EXPECT_EQ(st.outcomeCode, 21);
  EXPECT_EQ(rig.pc.Pixel(8, 100), 1);
  EXPECT_NE(rig.pc.TextRow(2).find("LIBERTY  has run off the Course "), std::string::npos);
  EXPECT_NE(rig.pc.TextRow(3).find(" The AUSTRALIAN SYNDICATE"), std::string::npos);
  EXPECT_NE(rig.pc.TextRow(4).find(" were successful in their PROTEST "), std::string::npos);
  EXPECT_NE(rig.pc.TextRow(5).find(" AND "), std::string::npos);
}

TEST(IncidentsOnTheScreen, CapsizeTakesFivePausesToGoOver) {
  Rig rig;
  RaceState& st = rig.st();
  st.boats[1].boatName = "AUSTRALIA II";
  st.boats[2].boatName = "LIBERTY";
  st.boat = 1;
  st.loopBoat = 1;
  st.boats[1].posX = 200;
  st.boats[1].posY = 200;
  st.boats[2].posX = 300;
  st.boats[2].posY = 250;
  st.boats[1].heelAngle = 1.2f;
  // In the foreground a tune's own length would be added to the clock, and the sum of the pauses
  // below would no longer match.
  rig.pc.PlayMusic("MB");  // tunes in the background, as during a race
  const double before = rig.backend.now;
  EXPECT_THROW(CapsizeSequence(rig.game.race), RaceOver);
  // 30 for a capsize plus the winner, yacht 2, since yacht 1 went over.
  EXPECT_EQ(st.outcomeCode, 32);
  // Five pauses of 20,000 counts while it goes over.
  EXPECT_NEAR(rig.backend.now - before, 5 * 20000 * VirtualPC::kSecondsPerCount, 1e-6);
  EXPECT_NE(rig.pc.TextRow(3).find(" AUSTRALIA II  has tipped over and therefore "),
            std::string::npos);
}

}  // namespace
}  // namespace kelvane
