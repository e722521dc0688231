// The line at the foot of the race screen naming the leader at the latest point both yachts
// have passed.
#include "rules/lead_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/recording_seam.h"

namespace kelvane {
namespace {

using testing::RecordedRace;

struct Report {
  const char* name;
  int current;
  float leg1, leg2;
  // Index into markTime: 1 is the start, 2 to 6 are marks 1 to 5, and 7 is the finish.
  int point;  // where the two times below are kept
  float time1, time2;
  const char* text;  // the 46 columns from column 2
};

void Prepare(RecordedRace& rig, const Report& r) {
  RaceState& st = rig.st;
  st.boats[1].boatName = "AUSTRALIA II";
  st.boats[2].boatName = "LIBERTY";
  // Both yachts well away from the start line, so redrawing them leaves it alone.
  st.boats[1].posX = 100;
  st.boats[2].posX = 200;
  st.boats[1].posY = st.boats[2].posY = 376;
  st.boats[1].legStatus = r.leg1;
  st.boats[2].legStatus = r.leg2;
  st.boats[1].markTime[r.point] = r.time1;
  st.boats[2].markTime[r.point] = r.time2;
  st.boat = static_cast<float>(r.current);
  st.loopBoat = st.boat;
}

// The text must be at most 46 characters; a longer one would wrap the unsigned subtraction round
// to a huge count.
std::string Padded(const std::string& s) {
  return s + std::string(46 - s.size(), ' ');
}

TEST(ShowLeadReport, TextOfTheLine) {
  const Report reports[] = {
      {"first yacht away", 2, 0, 1, 1, 0, 3, "At START :LIBERTY Leads"},
      {"the other still over early", 2, -1, 1, 1, 0, 3, "At START :LIBERTY Leads"},
      {"alone round mark 3", 1, 4, 0, 4, 30, 0, "At START :AUSTRALIA II Leads"},
      {"second start", 1, 1, 1, 1, 6, 3, "At START :LIBERTY 's lead = 0m  45s "},
      {"mark 1", 2, 2, 12, 2, 10, 16, "At 1 st MARK :AUSTRALIA II 's lead = 1m  30s "},
      {"leader ahead by a leg", 1, 5, 23, 3, 50, 48, "At 2 nd MARK :LIBERTY 's lead = 0m  30s "},
      {"equal times name boat 1", 2, 4, 4, 4, 70, 70,
       "At 3 rd MARK :AUSTRALIA II 's lead = 0m  0s "},
      {"61 passes", 1, 15, 5, 5, 20, 81, "At 4 th MARK :AUSTRALIA II 's lead = 15m  15s "},
      {"239 passes, under the hour", 2, 6, 6, 6, 300, 61,
       "At 5 th MARK :LIBERTY 's lead = 59m  45s "},
      // From an hour on the lead keeps its hours and shows hours and minutes.
      {"240 passes, one hour", 2, 6, 6, 6, 300, 60, "At 5 th MARK :LIBERTY 's lead = 1h  0m "},
      {"241 passes keep the hour", 2, 6, 6, 6, 300, 59, "At 5 th MARK :LIBERTY 's lead = 1h  0m "},
      {"242 passes, 1 h 0 m 30 s", 1, 16, 6, 6, 10, 252,
       "At 5 th MARK :AUSTRALIA II 's lead = 1h  0m "},
      {"99 h 59 m", 1, 16, 6, 6, 0, 23999, "At 5 th MARK :AUSTRALIA II 's lead = 99h  59m "},
      // A hundred hours and more: the hours alone, so the line still fits.
      {"133 h 20 m", 1, 16, 6, 6, 0, 32000, "At 5 th MARK :AUSTRALIA II 's lead = 133h "},
      {"longest text", 1, 16, 6, 6, 10, 249, "At 5 th MARK :AUSTRALIA II 's lead = 59m  45s "},
      {"finish", 2, 7, 7, 7, 103, 100, "At FINISH :LIBERTY 's lead = 0m  45s "},
      {"finished and parked", 1, 27, 17, 7, 100, 101, "At FINISH :AUSTRALIA II 's lead = 0m  15s "},
  };
  for (const Report& r : reports) {
    SCOPED_TRACE(r.name);
    RecordedRace rig;
    Prepare(rig, r);
    ShowLeadReport(rig.race);
    const std::vector<testing::SeamCall> shown = rig.seam.Of("ShowLeadReport");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, Padded(r.text));
    EXPECT_EQ(shown[0].text.size(), 46u);  // exactly 46 columns, covering a longer report
    EXPECT_EQ(rig.st.messageText, r.text);
  }
}

// The rounding tone (500 Hz) was sounded.
bool HeardTone(const RecordedRace& rig) {
  return rig.seam.Called("SoundMarkTone");
}

TEST(ShowLeadReport, RoundingToneExceptAtTheFinish) {
  const Report reports[] = {
      {"start", 1, 1, 0, 1, 0, 0, ""},
      {"mark", 1, 3, 2, 3, 0, 0, ""},
      {"finish", 1, 7, 4, 7, 0, 0, ""},
  };
  for (const Report& r : reports) {
    SCOPED_TRACE(r.name);
    RecordedRace rig;
    Prepare(rig, r);
    ShowLeadReport(rig.race);
    EXPECT_EQ(HeardTone(rig), r.leg1 != 7);
    // After the line is written.
    if (r.leg1 != 7) {
      EXPECT_EQ(rig.seam.calls.back().name, "SoundMarkTone");
    }
  }
}

TEST(ShowLeadReport, BuoyJustRoundedIsDrawnHollow) {
  struct Case {
    float leg;
    bool drawn;
    float x, y;
  };
  const Case cases[] = {{1, false, 0, 0},    {2, true, 350, 100}, {3, true, 150, 100},
                        {4, true, 150, 300}, {5, true, 350, 100}, {6, true, 150, 300},
                        {7, true, 350, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leg);
    RecordedRace rig;
    Prepare(rig, {"", 2, 0, c.leg, 1, 0, 0, ""});
    rig.st.workX = -1;
    rig.st.workY = -1;
    ShowLeadReport(rig.race);
    EXPECT_EQ(rig.st.workX, c.drawn ? c.x : -1);
    EXPECT_EQ(rig.st.workY, c.drawn ? c.y : -1);
    const std::vector<testing::SeamCall> hollow = rig.seam.Of("DrawBuoyHollow");
    ASSERT_EQ(hollow.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(hollow[0].point.x, c.x);
      EXPECT_EQ(hollow[0].point.y, c.y);
    }
  }
}

TEST(ShowLeadReport, StartLineGoesOnceBothHaveStarted) {
  struct Case {
    const char* name;
    float leg1, leg2;
    bool erased;
  };
  const Case cases[] = {
      {"first start", 1, 0, false},
      {"second start", 1, 1, true},
      {"leader rounds mark 1, the other on leg 1", 2, 11, true},
      {"both past the start", 3, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedRace rig;
    Prepare(rig, {"", 1, c.leg1, c.leg2, 1, 0, 0, ""});
    ShowLeadReport(rig.race);
    EXPECT_EQ(rig.seam.Called("EraseStartLine"), c.erased);
  }
}

TEST(ShowLeadReport, YachtsAreRedrawnAfterTheStartLineGoes) {
  // The erase may cut a yacht lying across the line: both are drawn again straight after it,
  // before the report is written.
  RecordedRace rig;
  Prepare(rig, {"", 1, 1, 1, 1, 0, 0, ""});
  ShowLeadReport(rig.race);
  EXPECT_EQ(rig.seam.Names(), (std::vector<std::string>{"EraseStartLine", "DrawBothBoatMarkers",
                                                        "ShowLeadReport", "SoundMarkTone"}));
  EXPECT_EQ(rig.st.boat, 1);  // the current yacht still
}

}  // namespace
}  // namespace kelvane
