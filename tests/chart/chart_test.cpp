// The race chart: what it reads from a trace, and the chart program run by the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chart/race_summary.h"
#include "chart/race_trace.h"
#include "tests/temp_folder.h"

extern char** environ;

namespace kelvane::chart {
namespace {

namespace fs = std::filesystem;

// Builds one turn line, ended by its newline. The stream keeps its default six significant digits,
// so the default wind of -1.5707963 is written as -1.5708, and positions with many decimals are
// rounded the same way.
std::string Turn(int clock, int boat, double x, double y, int leg, double wind = -1.5707963) {
  std::ostringstream s;
  s << "{\"raceClock\":" << clock << ",\"boat\":" << boat << ",\"posX\":" << x << ",\"posY\":" << y
    << ",\"heading\":1.5,\"speed\":3,\"heelAngle\":0,\"boomAngle\":0,"
    << "\"sailTension\":0.7,\"sailPlan\":1,\"rudderAngle\":0,\"legStatus\":" << leg
    << ",\"windDirection\":" << wind << ",\"windSpeed\":16,\"playMode\":1}\n";
  return s.str();
}

// Builds a legStatus event line. It holds a clock and a boat but no position, so a test that
// expects a place for the event must also supply a turn line of that boat.
std::string Leg(int clock, int boat, int from, int to) {
  return "{\"event\":\"legStatus\",\"raceClock\":" + std::to_string(clock) +
         ",\"boat\":" + std::to_string(boat) + ",\"from\":" + std::to_string(from) +
         ",\"to\":" + std::to_string(to) + "}\n";
}

const std::string kOptions =
    "{\"event\":\"options\",\"seed\":25000,\"playMode\":1,\"timeScale\":1.5,\"paceDelay\":0,"
    "\"clockAtSetup\":-29}\n";

// Feeds the text to ReadTrace as a stream. A TraceError passes through to the caller.
std::vector<MatchTrace> Read(const std::string& text) {
  std::istringstream in(text);
  return ReadTrace(in);
}

// A short match: boat 1 starts early and re-starts, both start and round mark 1, boat 2
// gains on the first leg; then they collide.
std::string CollisionMatch() {
  // Each leg change stands before the turn line of the same boat and clock, and the expected
  // positions come from that later turn. Boat 1 crosses early at clock -1, is back at 0 and starts
  // at 2; boat 2 starts at 1. They reach leg 2 at clocks 12 and 9. The last two turns leave them
  // at (330, 100) and (334, 104), from which the incident is placed.
  return kOptions + Turn(-2, 1, 300, 310, 0) + Leg(-1, 1, 0, -1) + Turn(-1, 1, 300, 298, -1) +
         Turn(-1, 2, 320, 310, 0) + Leg(0, 1, -1, 0) + Turn(0, 1, 300, 302, 0) +
         Turn(0, 2, 320, 305, 0) + Leg(1, 2, 0, 1) + Turn(1, 2, 322, 299, 1) + Leg(2, 1, 0, 1) +
         Turn(2, 1, 301, 298, 1) + Leg(9, 2, 21, 2) + Turn(9, 2, 340, 95, 2) + Leg(12, 1, 21, 2) +
         Turn(12, 1, 345, 96, 2) + Turn(13, 1, 330, 100, 2) + Turn(13, 2, 334, 104, 2) +
         "{\"event\":\"matchEnd\",\"outcomeCode\":12,\"markTime\":[[2,12,0,0,0,0,0],"
         "[1,9,0,0,0,0,0]]}\n";
}

TEST(ChartSummary, PointsLeadsAndGainsComeFromTheLegChanges) {
  const std::vector<MatchTrace> matches = Read(CollisionMatch());
  ASSERT_EQ(matches.size(), 1u);
  const RaceSummary s = Summarise(matches[0]);
  // The optional points must be checked with an ASSERT, since the lines below dereference them.
  // The first index is the boat less one, the second the point: 0 for the start, 1 for mark 1.
  ASSERT_TRUE(s.points[0][0] && s.points[1][0] && s.points[0][1] && s.points[1][1]);
  EXPECT_EQ(s.points[0][0]->raceClock, 2);
  EXPECT_DOUBLE_EQ(s.points[0][0]->x, 301);  // where the yacht was at the end of that turn
  EXPECT_EQ(s.points[1][1]->raceClock, 9);
  // Neither boat goes beyond leg 2 in this match, so the third point stays empty, and so does the
  // lead worked out from it.
  EXPECT_FALSE(s.points[0][2]);
  // Lead in passes: positive when boat 1 is ahead.
  EXPECT_EQ(s.table[0].lead, -1);
  // Boat 2 is there at clock 9 and boat 1 at 12, so the lead is 9 - 12 = -3. At the start it was 1
  // - 2 = -1, which makes the gain -3 - (-1) = -2.
  EXPECT_EQ(s.table[1].lead, -3);
  EXPECT_EQ(s.table[1].gain, -2);
  EXPECT_FALSE(s.table[2].lead);
  ASSERT_EQ(s.earlyStarts[0].size(), 1u);
  EXPECT_DOUBLE_EQ(s.earlyStarts[0][0].y, 298);  // at the end of the turn it happened in
  ASSERT_EQ(s.restarts[0].size(), 1u);
  EXPECT_DOUBLE_EQ(s.restarts[0][0].y, 302);
  EXPECT_TRUE(s.earlyStarts[1].empty());
}

// Runs the same match under different outcome codes, so only the code decides the kind of
// incident, its boat and its place.
TEST(ChartSummary, TheIncidentIsPlacedWhereItHappened) {
  struct Case {
    int code;
    IncidentKind kind;
    int boat;
    double x, y;
    const char* title;
  };
  // A collision belongs to no single boat, so its boat is 0 and its place is midway between the
  // last positions: (330 + 334) / 2 = 332 and (100 + 104) / 2 = 102. The other incidents take the
  // last position of the boat concerned.
  const Case cases[] = {
      {12, IncidentKind::kCollision, 0, 332, 102, "LIBERTY won by BOAT COLLISION PROTEST"},
      // 22: boat 1 ran off, so boat 2 wins; 21: boat 2 ran off.
      {22, IncidentKind::kRunOff, 1, 330, 100, "LIBERTY won by COURSE BOUNDARY PROTEST"},
      {21, IncidentKind::kRunOff, 2, 334, 104, "AUSTRALIA II won by COURSE BOUNDARY PROTEST"},
      {31, IncidentKind::kCapsize, 2, 334, 104, "AUSTRALIA II won by the other VESSEL SINKING"},
      {2, IncidentKind::kNone, 0, 0, 0, "LIBERTY won, first to finish"},
  };
  for (const Case& c : cases) {
    std::string text = CollisionMatch();
    // The 16 characters replaced are the quoted key, the colon and the two digits of 12. A change
    // to the code in CollisionMatch needs a change here too, or the search finds nothing.
    text.replace(text.find("\"outcomeCode\":12"), 16, "\"outcomeCode\":" + std::to_string(c.code));
    const RaceSummary s = Summarise(Read(text)[0]);
    EXPECT_EQ(s.incident.kind, c.kind) << c.code;
    EXPECT_EQ(s.incident.boat, c.boat) << c.code;
    EXPECT_DOUBLE_EQ(s.incident.x, c.x) << c.code;
    EXPECT_DOUBLE_EQ(s.incident.y, c.y) << c.code;
    EXPECT_NE(s.title.find(c.title), std::string::npos) << s.title;
    EXPECT_NE(s.title.find("seed 25000"), std::string::npos);
    // The options line names neither length nor difficulty, yet the title must still give both.
    EXPECT_NE(s.title.find("length 9, difficulty 9"), std::string::npos) << s.title;
  }
}

TEST(ChartTrace, MatchesOfARaceAgainAreSplitAndBadLinesNamed) {
  const std::vector<MatchTrace> two = Read(CollisionMatch() + CollisionMatch());
  EXPECT_EQ(two.size(), 2u);
  const std::string bad[] = {"{\"raceClock\":1}\n", "not json\n", "{\"event\":\"wind\"}\n",
                             "{\"event\":\"matchEnd\",\"outcomeCode\":1,\"markTime\":[[1]]}\n"};
  for (const std::string& line : bad) {
    try {
      Read(kOptions + line);
      // Reaching this line means that Read threw nothing. ADD_FAILURE records that and lets the
      // remaining bad lines be tried.
      ADD_FAILURE() << "accepted " << line;
    } catch (const TraceError& e) {
      EXPECT_NE(std::string(e.what()).find("trace line 2"), std::string::npos) << e.what();
    }
  }
  // A pass of the race clock is 15 seconds: 4 passes before the start make one minute, and 9
  // passes make 135 seconds, or 2:15.
  EXPECT_EQ(RaceTime(-4), "-1:00");
  EXPECT_EQ(RaceTime(9), "2:15");
}

// The refusal of a trace, or "" when it is read.
std::string Refusal(const std::string& text) {
  try {
    Read(text);
  } catch (const TraceError& e) {
    return e.what();
  }
  return "";
}

TEST(ChartTrace, EveryRefusalNamesItsLine) {
  const std::string matchEnd =
      "{\"event\":\"matchEnd\",\"outcomeCode\":1,\"markTime\":[[1,2,3,4,5,6,7],[1,2,3,4,5,6,7]]}\n";
  auto options = [](const std::string& field, const std::string& value) {
    std::string line = kOptions;
    const std::size_t at = line.find("\"" + field + "\":") + field.size() + 3;
    return line.replace(at, line.find_first_of(",}", at) - at, value);
  };
  auto turn = [](const std::string& field, const std::string& value) {
    std::string line = Turn(3, 1, 300, 300, 0);
    const std::size_t at = line.find("\"" + field + "\":") + field.size() + 3;
    return line.replace(at, line.find_first_of(",}", at) - at, value);
  };
  struct Case {
    std::string trace;
    const char* refusal;
  };
  const Case cases[] = {
      {kOptions + "not json\n", "trace line 2: not JSON"},
      {kOptions + "\n  \n\t\r\n[1,2]\n", "trace line 5: not a JSON object"},
      {kOptions + "{\"raceClock\":1,\"boat\":1} x\n", "trace line 2: not JSON"},
      {kOptions + "{\"raceClock\":1e400}\n", "trace line 2: not JSON"},
      {kOptions + turn("posX", "\"east\""), "trace line 2: \"posX\" is not a number"},
      {kOptions + turn("windSpeed", "[1]"), "trace line 2: \"windSpeed\" is not a number"},
      {kOptions + "{\"raceClock\":1,\"boat\":1}\n", "trace line 2: no \"posX\""},
      {kOptions + "{\"event\":7}\n", "trace line 2: \"event\" is not a string"},
      {kOptions + "{\"event\":\"wind\"}\n", "trace line 2: unknown event \"wind\""},
      // Whole numbers the sums of the chart would overflow on, or that no count of the game
      // reaches, refused before anything is worked out from them.
      {kOptions + turn("raceClock", "2147483647"),
       "trace line 2: raceClock 2147483647 is out of range (-29 to 16777216)"},
      {kOptions + turn("raceClock", "16777217"), "trace line 2: raceClock 16777217 is out of"},
      {kOptions + Leg(1, 1, 0, 1) + Leg(-2147483648, 2, 0, 1),
       "trace line 3: raceClock -2147483648 is out of range"},
      {kOptions + turn("boat", "1e300"), "trace line 2: boat 1e+300 is not a yacht (1 or 2)"},
      {kOptions + turn("playMode", "2147483647"),
       "trace line 2: playMode 2147483647 is not a way of play (0, 1 or 2)"},
      {kOptions + Leg(1, 1, 0, 99999999), "trace line 2: to 99999999 is not a status of a yacht"},
      {kOptions + Leg(1, 1, -99999999, 1), "trace line 2: from -99999999 is not a status"},
      {options("paceDelay", "-2147483648"),
       "trace line 1: paceDelay -2147483648 is out of range (0 to 9)"},
      {options("timeScale", "1e300"), "trace line 1: timeScale 1e+300 is out of range"},
      {options("playMode", "-1e10"), "trace line 1: playMode -10000000000 is not a way of play"},
      {options("clockAtSetup", "3e9"), "trace line 1: clockAtSetup 3000000000 is not a count"},
      {kOptions + "{\"event\":\"matchEnd\",\"outcomeCode\":12345678901,\"markTime\":[]}\n",
       "trace line 2: outcomeCode 12345678901 is not an outcome of a match"},
      {kOptions + "{\"event\":\"matchEnd\",\"outcomeCode\":1,\"markTime\":[[1,2,3,4,5,6,7],[1]]}\n",
       "trace line 2: markTime must be two lists of 7"},
      {kOptions + "{\"event\":\"matchEnd\",\"outcomeCode\":1,\"markTime\":[[1,2,3,4,5,6,7],7]}\n",
       "trace line 2: markTime must be two lists of 7"},
      {kOptions + matchEnd + kOptions +
           "{\"event\":\"matchEnd\",\"outcomeCode\":1,\"markTime\":[[1,2,3,4,5,6,7],[1,2,3,"
           "4,5,6,\"7\"]]}\n",
       "trace line 4: \"markTime\" is not a number"},
      {kOptions + "{\"event\":\"options\"" + std::string(kLongestLine, ' ') + "}\n",
       "trace line 2: longer than 65536 bytes"},
  };
  for (const Case& c : cases) {
    const std::string refusal = Refusal(c.trace);
    EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << refusal << "\nfor " << c.trace.substr(0, 300);
  }
}

// A line of the trace with the value of `field` replaced by `value`.
std::string WithValue(std::string line, const std::string& field, const std::string& value) {
  const std::size_t at = line.find("\"" + field + "\":") + field.size() + 3;
  return line.replace(at, line.find_first_of(",}", at) - at, value);
}

const std::string kMatchEnd =
    "{\"event\":\"matchEnd\",\"outcomeCode\":1,\"markTime\":[[1,2,3,4,5,6,7],[1,2,3,4,5,6,7]]}\n";

// Values no game writes: each refused, naming its line and what the game writes there.
TEST(ChartTrace, ValuesOutOfTheGamesRangeAreRefused) {
  const std::string turn = Turn(3, 1, 300, 300, 0);
  const std::string leg = Leg(3, 1, 0, 1);
  struct Case {
    std::string trace;
    const char* refusal;
  };
  const Case cases[] = {
      // The options: charted before as "length 23", "way of play 100" and "difficulty 1000009".
      {WithValue(kOptions, "timeScale", "0"),
       "trace line 1: timeScale 0 is out of range (1.5 to 2.5)"},
      {WithValue(kOptions, "timeScale", "2.6"), "trace line 1: timeScale 2.6 is out of range"},
      {WithValue(kOptions, "playMode", "99"),
       "trace line 1: playMode 99 is not a way of play (0, 1 or 2)"},
      {WithValue(kOptions, "playMode", "1.5"), "trace line 1: playMode 1.5 is not a way of play"},
      {WithValue(kOptions, "paceDelay", "-1e6"),
       "trace line 1: paceDelay -1000000 is out of range (0 to 9)"},
      {WithValue(kOptions, "paceDelay", "9.5"), "trace line 1: paceDelay 9.5 is out of range"},
      {WithValue(kOptions, "seed", "32001"),
       "trace line 1: seed 32001 is out of range (-32000 to 32000)"},
      {WithValue(kOptions, "seed", "9.22337204e+18"), "trace line 1: seed 9.22337204e+18 is out"},
      {WithValue(kOptions, "seed", "1e300"), "trace line 1: seed 1e+300 is out of range"},
      {WithValue(kOptions, "clockAtSetup", "-20"),
       "trace line 1: clockAtSetup -20 is not a count-down of the game (-21, -25 or -29)"},
      {WithValue(kOptions, "clockAtSetup", "null"), "trace line 1: clockAtSetup null is not a"},
      // A yacht's turn: a track running off the image, a third yacht, a status of no leg.
      {kOptions + WithValue(turn, "posX", "3.4e38"),
       "trace line 2: posX 3.4e+38 is out of range (-42 to 549)"},
      {kOptions + WithValue(turn, "posX", "-43"), "trace line 2: posX -43 is out of range"},
      {kOptions + WithValue(turn, "posY", "434"),
       "trace line 2: posY 434 is out of range (-34 to 433)"},
      {kOptions + WithValue(turn, "boat", "3"), "trace line 2: boat 3 is not a yacht (1 or 2)"},
      {kOptions + WithValue(turn, "boat", "1.4"), "trace line 2: boat 1.4 is not a yacht"},
      {kOptions + WithValue(turn, "boat", "null"), "trace line 2: boat null is not a yacht"},
      {kOptions + WithValue(turn, "legStatus", "2147483647"),
       "trace line 2: legStatus 2147483647 is not a status of a yacht (-1, 0, 1 to 7, 11 to "
       "17, 21 to 25, 27)"},
      {kOptions + WithValue(turn, "legStatus", "26"), "trace line 2: legStatus 26 is not a"},
      {kOptions + WithValue(turn, "legStatus", "-2"), "trace line 2: legStatus -2 is not a"},
      {kOptions + WithValue(turn, "legStatus", "8"), "trace line 2: legStatus 8 is not a"},
      {kOptions + WithValue(turn, "raceClock", "-30"),
       "trace line 2: raceClock -30 is out of range (-29 to 16777216)"},
      {kOptions + WithValue(turn, "heading", "7"),
       "trace line 2: heading 7 is out of range (-3.2 to 3.2)"},
      {kOptions + WithValue(turn, "speed", "1e9"),
       "trace line 2: speed 1000000000 is out of range (-100 to 100)"},
      {kOptions + WithValue(turn, "windDirection", "-4"),
       "trace line 2: windDirection -4 is out of range"},
      {kOptions + WithValue(turn, "windSpeed", "14.9"),
       "trace line 2: windSpeed 14.9 is out of range (15 to 20)"},
      {kOptions + WithValue(turn, "playMode", "3"), "trace line 2: playMode 3 is not a way"},
      // A change of status, and the end of a match.
      {kOptions + WithValue(leg, "to", "26"), "trace line 2: to 26 is not a status of a yacht"},
      {kOptions + WithValue(leg, "from", "-1.5"), "trace line 2: from -1.5 is not a status"},
      {kOptions + WithValue(leg, "boat", "0"), "trace line 2: boat 0 is not a yacht"},
      {kOptions + WithValue(kMatchEnd, "outcomeCode", "3"),
       "trace line 2: outcomeCode 3 is not an outcome of a match (1, 2, 11, 12, 21, 22, 31, "
       "32)"},
      {kOptions + WithValue(kMatchEnd, "outcomeCode", "0"), "trace line 2: outcomeCode 0 is not"},
      {kOptions + WithValue(kMatchEnd, "outcomeCode", "13"), "trace line 2: outcomeCode 13 is"},
      {kOptions + "{\"event\":\"matchEnd\",\"outcomeCode\":1,\"markTime\":[[1,2,3,4,5,6,7],"
                  "[1,2,3,4,5,6,1e9]]}\n",
       "trace line 2: markTime 1000000000 is out of range (-29 to 16777216)"},
  };
  for (const Case& c : cases) {
    const std::string refusal = Refusal(c.trace);
    EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << refusal << "\nfor " << c.trace;
  }
}

// The edges of what the game writes are read as they are.
TEST(ChartTrace, TheEdgesOfTheGamesRangesAreRead) {
  struct Case {
    std::string field;
    std::string value;
  };
  const Case options[] = {
      {"timeScale", "1.5"},    {"timeScale", "2.5"},    {"paceDelay", "0"},
      {"paceDelay", "9"},      {"seed", "-32000"},      {"seed", "32000"},
      {"clockAtSetup", "-21"}, {"clockAtSetup", "-25"}, {"playMode", "0"},
      {"playMode", "2"},       {"seed", "null"},        {"timeScale", "1.94444442"},
  };
  for (const Case& c : options) {
    const std::string trace = WithValue(kOptions, c.field, c.value) + Turn(1, 1, 300, 300, 0);
    EXPECT_EQ(Refusal(trace), "") << c.field << " " << c.value;
  }
  const Case turns[] = {
      {"posX", "-42"},
      {"posX", "549"},
      {"posY", "-34"},
      {"posY", "433"},
      {"heading", "-3.16159274"},
      {"heading", "3.14159274"},
      {"windDirection", "3.14159274"},
      {"windSpeed", "15"},
      {"windSpeed", "20"},
      {"speed", "-2.5"},
      {"legStatus", "-1"},
      {"legStatus", "27"},
      {"legStatus", "25"},
      {"legStatus", "null"},
      {"raceClock", "-29"},
      {"raceClock", "16777216"},
  };
  for (const Case& c : turns) {
    const std::string trace = kOptions + WithValue(Turn(1, 2, 300, 300, 0), c.field, c.value);
    EXPECT_EQ(Refusal(trace), "") << c.field << " " << c.value;
  }
  for (const char* code : {"1", "2", "11", "12", "21", "22", "31", "32"}) {
    const std::string trace =
        kOptions + Turn(1, 1, 300, 300, 0) + WithValue(kMatchEnd, "outcomeCode", code);
    EXPECT_EQ(Refusal(trace), "") << code;
  }
}

// Lines of no turn of a yacht are no race: read as none, which the program says.
TEST(ChartTrace, ATraceWithNoTurnHoldsNoRace) {
  const std::string traces[] = {
      "",
      "\n\n",
      kOptions,
      kOptions + Leg(1, 1, 0, 1),
      kOptions + kMatchEnd,
      kOptions + kMatchEnd + kOptions,
  };
  for (const std::string& trace : traces) {
    EXPECT_TRUE(Read(trace).empty()) << trace;
    EXPECT_TRUE(ReadTraceText(trace).empty()) << trace;
  }
  // A match of no turn among races is left out of them.
  const std::vector<MatchTrace> two = Read(CollisionMatch() + kOptions + kMatchEnd);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_EQ(two[0].outcomeCode, 12);
}

// A trace whose last line was never written whole (a full disc, a kill): the line is left out
// and named, and what came before it is read as usual, by both readers.
TEST(ChartTrace, ALastLineCutShortIsLeftOut) {
  const std::string match = CollisionMatch();  // 19 lines
  const std::string turn = Turn(14, 1, 331, 99, 2);
  struct Case {
    const char* name;
    std::string trace;
    std::size_t matches;
    std::size_t turnsOfTheLast;
    int cutAt;  // 0: whole
    std::optional<int> firstOutcome = 12;
  };
  const Case cases[] = {
      {"a match that ended, then a cut turn", match + kOptions + turn.substr(0, 40), 1, 11, 21},
      {"cut within a match", match + kOptions + Turn(1, 1, 300, 300, 0) + turn.substr(0, 1), 2, 1,
       22},
      {"cut after a blank line", match + "\n" + turn.substr(0, 30), 1, 11, 21},
      {"cut within the end of a match", match.substr(0, match.size() - 10), 1, 11, 19,
       std::nullopt},
      {"cut within a character", kOptions + Turn(1, 1, 300, 300, 0) + "{\"event\":\"\xc3", 1, 1, 3,
       std::nullopt},
      // A last line that is whole but for its line end is read.
      {"no line end after a whole line", match + kOptions + turn.substr(0, turn.size() - 1), 2, 1,
       0},
      {"no line end after blanks", match + "  ", 1, 11, 0},
  };
  for (const Case& c : cases) {
    int cutAt = -1;
    std::istringstream in(c.trace);
    const std::vector<MatchTrace> read = ReadTrace(in, &cutAt);
    int textCutAt = -1;
    const std::vector<MatchTrace> readText = ReadTraceText(c.trace, &textCutAt);
    for (const auto& [matches, cut] : {std::pair{&read, cutAt}, std::pair{&readText, textCutAt}}) {
      EXPECT_EQ(cut, c.cutAt) << c.name;
      ASSERT_EQ(matches->size(), c.matches) << c.name;
      EXPECT_EQ(matches->back().turns.size(), c.turnsOfTheLast) << c.name;
      EXPECT_EQ(matches->front().outcomeCode, c.firstOutcome) << c.name;
    }
  }
  // A line cut short before the last is a line that cannot be read.
  const std::string refusals[] = {
      match + turn.substr(0, 40) + "\n" + turn,
      match + turn.substr(0, 40) + "\n",
  };
  for (const std::string& trace : refusals) {
    EXPECT_EQ(Refusal(trace).rfind("trace line 20: not JSON", 0), 0u) << Refusal(trace);
  }
  // What is no JSON is refused cut or not; a whole value that is no object too.
  EXPECT_EQ(Refusal(kOptions + "[1,2]").rfind("trace line 2: not a JSON object", 0), 0u);
  EXPECT_EQ(Refusal(kOptions + WithValue(turn, "boat", "3").substr(0, turn.size() - 1))
                .rfind("trace line 2: boat 3 is not a yacht", 0),
            0u);
}

TEST(ChartTrace, ControlCharactersOfATraceAreNeverQuotedRaw) {
  struct Case {
    std::string line;
    const char* refusal;
  };
  // The doubled backslashes leave a JSON escape in the trace, which the parser turns into a real
  // control character. The single ones put the raw byte itself into the line, which JSON does not
  // allow inside a string.
  const Case cases[] = {
      // Escaped in the JSON: read, and quoted escaped again.
      {"{\"event\":\"\\u001b]0;title\\u0007\"}\n",
       "trace line 1: unknown event \"\\x1b]0;title\\x07\""},
      // Raw bytes: no JSON at all, and nothing of the line quoted.
      {"{\"event\":\"\x1b[2J\a\"}\n", "trace line 1: not JSON"},
      {"\x1b[2J\a\n", "trace line 1: not JSON"},
  };
  for (const Case& c : cases) {
    const std::string refusal = Refusal(c.line);
    EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << refusal;
    // The cast is needed where char is signed: a byte from 0x80 up would otherwise be negative and
    // fail the comparison.
    for (const char ch : refusal) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << refusal;
  }
}

TEST(ChartTrace, WhatTheGameCanWriteIsRead) {
  auto turnWithClock = [](const std::string& clock) {
    return "{\"raceClock\":" + clock +
           ",\"boat\":2,\"posX\":null,\"posY\":433,\"heading\":0,\"speed\":0,"
           "\"legStatus\":null,\"windDirection\":-1.57079637,\"windSpeed\":null,\"playMode\":1}";
  };
  struct Case {
    std::string line;
    int raceClock;
  };
  const Case cases[] = {
      {turnWithClock("16777216"), 16777216},
      {turnWithClock("-29"), -29},
      {turnWithClock("-28.6"), -29},          // whole numbers are rounded to the nearest
      {turnWithClock("null"), 0},             // a value the game had none for
      {" " + turnWithClock("5") + " \r", 5},  // a line end of Windows
      // As long as the reader takes.
      {turnWithClock("6") + std::string(kLongestLine - turnWithClock("6").size(), ' '), 6},
  };
  for (const Case& c : cases) {
    const std::vector<MatchTrace> matches = Read(kOptions + c.line + "\n");
    ASSERT_EQ(matches.size(), 1u) << c.line;
    ASSERT_EQ(matches[0].turns.size(), 1u) << c.line;
    const TurnRecord& t = matches[0].turns[0];
    EXPECT_EQ(t.raceClock, c.raceClock) << c.line;
    EXPECT_EQ(t.boat, 2);
    EXPECT_TRUE(std::isnan(t.posX));
    EXPECT_DOUBLE_EQ(t.posY, 433);
    EXPECT_DOUBLE_EQ(t.windDirection, -1.57079637);
  }
}

TEST(ChartSummary, LeadsAndGainsAtTheLargestClocksAreExact) {
  constexpr int kMost = 16777216;
  constexpr int kLeast = -29;
  const std::string text = kOptions + Turn(kLeast, 1, 300, 310, 0) + Turn(kLeast, 2, 320, 310, 0) +
                           Leg(kLeast, 1, 0, 1) + Leg(kMost, 2, 0, 1) + Leg(kMost, 1, 1, 2) +
                           Leg(kLeast, 2, 1, 2);
  const RaceSummary s = Summarise(Read(text)[0]);
  EXPECT_EQ(s.table[0].lead, kMost - kLeast);
  EXPECT_EQ(s.table[1].lead, kLeast - kMost);
  EXPECT_EQ(s.table[1].gain, 2 * (kLeast - kMost));
  EXPECT_EQ(RaceTime(kMost), "4194304:00");
  EXPECT_EQ(RaceTime(kLeast), "-7:15");
}

TEST(ChartSummary, TheTitleWritesTheSeedAsTheGameGaveIt) {
  struct Case {
    const char* seed;
    const char* title;
  };
  const Case cases[] = {
      {"25000", "seed 25000,"}, {"-3", "seed -3,"},         {"2.5", "seed 2.5,"},
      {"32000", "seed 32000,"}, {"-32000", "seed -32000,"}, {"null", "seed nan,"},
  };
  for (const Case& c : cases) {
    std::string options = kOptions;
    options.replace(options.find("25000"), 5, c.seed);
    const RaceSummary s = Summarise(Read(options + Turn(1, 1, 300, 300, 0))[0]);
    EXPECT_NE(s.title.find(c.title), std::string::npos) << s.title;
  }
}

class ChartProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = kelvane::testing::MakeTempFolder(
        std::string("kelvane_chart_") +
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }
  int Run(const std::string& args) {
    const std::string command =
        "cd '" + dir_.string() + "' && '" KELVANE_BINARY "' " + args + " 2>err.txt";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  // Runs kelvane-chart itself with `args`, its messages to err.txt; its exit status, and its
  // peak memory in bytes in `peak`.
  int RunChart(const std::vector<std::string>& args, long* peak = nullptr) {
    std::vector<std::string> all{KELVANE_CHART_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string err = (dir_ / "err.txt").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addchdir_np(&files, dir_.c_str());
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) return -1;
    int status = 0;
    rusage used{};
    if (wait4(pid, &status, 0, &used) != pid) return -1;
    if (peak != nullptr) *peak = used.ru_maxrss * 1024L;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Runs kelvane-chart with `args` (quoted for the shell) after the shell's `setup`, in the
  // test's folder, its messages to err.txt; its exit status.
  int ShellChart(const std::string& setup, const std::string& args) {
    const std::string command = "cd '" + dir_.string() + "' && " + setup + " '" +
                                KELVANE_CHART_BINARY + "' " + args + " 2>err.txt";
    const int raw = std::system(("sh -c \"" + command + "\"").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  // The names in the test's folder.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Text(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Head(const std::string& name, std::size_t n) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    return s.substr(0, static_cast<std::size_t>(in.gcount()));
  }
  fs::path dir_;
};

TEST_F(ChartProgram, AWatchRaceLeavesItsChartAndATraceDrawsOneLater) {
  const std::string race =
      "--headless --seed 2 --mode 2 --length 0 --difficulty 9 --no-instructions --type ' ' ";
  // This run leaves t.jsonl in the folder, and the two later charts are drawn from it. The ending
  // of the chart's name alone changes between them, and the first bytes show that the format
  // follows it.
  ASSERT_EQ(Run(race + "--chart race.png --trace t.jsonl"), 0);
  EXPECT_EQ(Head("race.png", 8), "\x89PNG\r\n\x1a\n");
  ASSERT_EQ(Run("--chart later.svg --from-trace t.jsonl"), 0);
  EXPECT_NE(Head("later.svg", 200).find("<svg"), std::string::npos);
  ASSERT_EQ(Run("--chart later.pdf --from-trace t.jsonl"), 0);
  EXPECT_EQ(Head("later.pdf", 5), "%PDF-");
  // Without --trace the run keeps its trace to itself.
  ASSERT_EQ(Run(race + "--chart alone.pdf"), 0);
  EXPECT_EQ(Head("alone.pdf", 5), "%PDF-");
}

// The trace a chart alone asks for goes to a temporary file of its own, whatever TMPDIR
// holds: unset, empty, a file, a folder that is not there; /tmp serves when TMPDIR cannot.
TEST_F(ChartProgram, AChartWithoutATraceNeedsNoTemporaryFolderFromTheEnvironment) {
  // The temporary stream is closed at the end of the statement, so the file is complete before a
  // program sees it.
  std::ofstream(dir_ / "a-file") << "x";
  struct Case {
    std::string name;
    std::string env;
  };
  const std::vector<Case> cases = {
      {"unset", "env -u TMPDIR"},
      {"empty", "env TMPDIR="},
      {"a file", "env TMPDIR=a-file"},
      {"missing", "env TMPDIR=no-such-folder"},
  };
  const std::string race =
      "--headless --seed 2 --mode 2 --length 0 --difficulty 9 --no-instructions --type ' ' ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the chart of the case before would still be there and could hide a run that
    // drew nothing.
    fs::remove(dir_ / "c.pdf");
    // Built by hand because Run has no place for a command in front of the program. The relative
    // TMPDIR values are resolved in the test's folder, since the cd comes first.
    const std::string command = "cd '" + dir_.string() + "' && " + c.env +
                                " '" KELVANE_BINARY "' " + race + "--chart c.pdf 2>err.txt";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;
    EXPECT_EQ(Head("c.pdf", 5), "%PDF-");
    EXPECT_EQ(Head("err.txt", 200), "");
  }
}

// Every file the chart program cannot write or read is named with the reason.
TEST_F(ChartProgram, EveryCannotWriteOrReadSaysWhy) {
  std::ofstream(dir_ / "t.jsonl") << CollisionMatch();
  fs::create_directory(dir_ / "dir.png");
  fs::create_directory(dir_ / "read-only");
  fs::permissions(dir_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_symlink("/dev/full", dir_ / "full.png");
  std::ofstream(dir_ / "secret.jsonl") << CollisionMatch();
  fs::permissions(dir_ / "secret.jsonl", fs::perms::none);
  const bool root = geteuid() == 0;  // reads and writes where the permissions forbid it
  struct Case {
    std::vector<std::string> args;
    std::string message;
    bool asRoot;
  };
  const Case cases[] = {
      {{"no-folder/race.png", "t.jsonl"},
       "cannot write no-folder/race.png: no such folder no-folder",
       true},
      {{"dir.png", "t.jsonl"}, "cannot write dir.png: it is a directory", true},
      {{"read-only/race.png", "t.jsonl"},
       "cannot write read-only/race.png: permission denied",
       false},
      {{"full.png", "t.jsonl"}, "cannot write full.png: no space left on the device", true},
      {{"race.png", "missing.jsonl"},
       "cannot read the trace missing.jsonl: no such file or folder",
       true},
      {{"race.png", "dir.png"}, "cannot read the trace dir.png: it is a directory", true},
      {{"race.png", "secret.jsonl"},
       "cannot read the trace secret.jsonl: permission denied",
       false},
  };
  for (const Case& c : cases) {
    if (root && !c.asRoot) continue;
    EXPECT_EQ(RunChart(c.args), 1) << c.message;
    EXPECT_EQ(Text("err.txt"), "kelvane-chart: " + c.message + "\n");
  }
  fs::permissions(dir_ / "read-only", fs::perms::owner_all);
}

// A chart that cannot be written whole leaves the one there before as it was, and nothing
// else: here a disc that fills (a limit on the size of a file the program may write).
TEST_F(ChartProgram, AChartIsReplacedOnlyWhenWrittenWhole) {
  std::ofstream(dir_ / "t.jsonl") << CollisionMatch();
  for (const char* chart : {"race.png", "race.svg", "race.pdf"}) {
    SCOPED_TRACE(chart);
    std::ofstream(dir_ / chart) << "the chart before";
    EXPECT_EQ(ShellChart("ulimit -f 8; trap '' XFSZ;", std::string(chart) + " t.jsonl"), 1);
    EXPECT_EQ(Text("err.txt"), "kelvane-chart: cannot write " + std::string(chart) +
                                   ": the file would be larger than allowed\n");
    EXPECT_EQ(Text(chart), "the chart before");
    ASSERT_EQ(RunChart({chart, "t.jsonl"}), 0) << Text("err.txt");
    EXPECT_NE(Text(chart), "the chart before");
    fs::remove(dir_ / chart);
  }
  // No temporary file is left beside them.
  EXPECT_EQ(Names(), (std::vector<std::string>{"err.txt", "t.jsonl"}));
}

TEST_F(ChartProgram, ItsCommandLineAndItsOutputAreChecked) {
  std::ofstream(dir_ / "t.jsonl") << CollisionMatch();
  EXPECT_EQ(RunChart({"--bogus", "race.png", "t.jsonl"}), 2);
  EXPECT_EQ(Text("err.txt").rfind("kelvane-chart: unknown option --bogus\nUsage: ", 0), 0u)
      << Text("err.txt");
  EXPECT_EQ(RunChart({"race.png"}), 2);
  EXPECT_EQ(Text("err.txt").rfind("kelvane-chart: needs a chart to write and a trace", 0), 0u);
  EXPECT_EQ(RunChart({"--match", "2", "race.png", "t.jsonl"}), 1);
  EXPECT_EQ(Text("err.txt"), "kelvane-chart: t.jsonl holds 1 match, not 2\n");
  std::ofstream(dir_ / "two.jsonl") << CollisionMatch() << CollisionMatch();
  EXPECT_EQ(RunChart({"--match", "3", "race.png", "two.jsonl"}), 1);
  EXPECT_EQ(Text("err.txt"), "kelvane-chart: two.jsonl holds 2 matches, not 3\n");
  // The help and the version, when they cannot be written.
  for (const char* option : {"--help", "--version"}) {
    EXPECT_EQ(ShellChart(">/dev/full", option), 1) << option;
    EXPECT_NE(Text("err.txt").find("cannot write the "), std::string::npos) << Text("err.txt");
    EXPECT_EQ(ShellChart(">/dev/null", option), 0) << option;
  }
}

// A trace whose last line the game never finished (a full disc, a kill) is charted without
// it, and said to be cut; lines of no race are said to be none, and no chart is drawn.
TEST_F(ChartProgram, ACutTraceIsChartedAndATraceOfNoRaceIsNot) {
  const std::string cut = Turn(14, 1, 331, 99, 2).substr(0, 40);
  std::ofstream(dir_ / "cut.jsonl") << CollisionMatch() << kOptions << cut;
  ASSERT_EQ(RunChart({"race.svg", "cut.jsonl"}), 0) << Text("err.txt");
  EXPECT_EQ(Text("err.txt"),
            "kelvane-chart: cut.jsonl: the trace is cut at line 21 (a line not written whole, "
            "left out)\n");
  // The chart of the match before the cut, as of the trace of that match alone.
  std::ofstream(dir_ / "whole.jsonl") << CollisionMatch();
  ASSERT_EQ(RunChart({"whole.svg", "whole.jsonl"}), 0);
  EXPECT_EQ(Text("race.svg"), Text("whole.svg"));
  std::ofstream(dir_ / "none.jsonl") << kOptions << cut;
  EXPECT_EQ(RunChart({"none.svg", "none.jsonl"}), 1);
  EXPECT_NE(Text("err.txt").find("kelvane-chart: none.jsonl holds no race\n"), std::string::npos)
      << Text("err.txt");
  EXPECT_FALSE(fs::exists(dir_ / "none.svg"));
}

TEST_F(ChartProgram, BadChartRequestsAreRefused) {
  // No t.jsonl exists here, so status 2 rather than 1 shows that the chart's name is refused
  // before the trace is opened. Status 2 stands for a bad request, 1 for a trace that is missing
  // or refused.
  EXPECT_EQ(Run("--chart race.jpg --from-trace t.jsonl"), 2);
  EXPECT_EQ(Run("--from-trace t.jsonl"), 2);
  EXPECT_EQ(Run("--chart race.png --from-trace missing.jsonl"), 1);
  std::ofstream(dir_ / "bad.jsonl") << "{\"event\":\"options\"}\n";
  EXPECT_EQ(Run("--chart race.png --from-trace bad.jsonl"), 1);
  std::ifstream err(dir_ / "err.txt");
  std::string line;
  std::getline(err, line);
  EXPECT_NE(line.find("trace line 1"), std::string::npos) << line;
}

TEST_F(ChartProgram, ItsMessagesHoldNoControlCharacters) {
  std::ofstream(dir_ / "raw.jsonl", std::ios::binary) << kOptions << "{\"event\":\"\x1b[2J\a\"}\n";
  std::ofstream(dir_ / "escaped.jsonl") << "{\"event\":\"\\u001b]0;title\\u0007\"}\n";
  const std::vector<std::string> runs[] = {
      {"race.png", "raw.jsonl"},
      {"race.png", "escaped.jsonl"},
      {"race.png", "missing\x1b[31m\a.jsonl"},
      {"race\x1b[31m.jpg", "escaped.jsonl"},
      {"--match", "x\x1b[31m", "race.png", "raw.jsonl"},
      // The control sequence of 8 bits, and a byte of no character of UTF-8.
      {"race.png",
       "missing\xc2\x9b"
       "31m.jsonl"},
      {"race.png",
       "missing\x9b"
       "2J.jsonl"},
      {"race\xc2\x9b"
       "31m.jpg",
       "escaped.jsonl"},
  };
  for (const std::vector<std::string>& args : runs) {
    EXPECT_NE(RunChart(args), 0);
    const std::string err = Text("err.txt");
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    // The names here are ASCII and controls: what is shown of them is ASCII alone.
    for (std::size_t i = 0; i + 1 < err.size(); ++i) {
      EXPECT_GE(static_cast<unsigned char>(err[i]), 0x20) << err;
      EXPECT_LT(static_cast<unsigned char>(err[i]), 0x7f) << err;
    }
  }
  RunChart({"race.png", "escaped.jsonl"});
  EXPECT_NE(Text("err.txt").find("unknown event \"\\x1b]0;title\\x07\""), std::string::npos);
}

// A race that went on for days: both yachts round and round the course, a turn line each
// every pass. Its chart is drawn in no more memory than the trace takes on disc (drawing its
// tracks at once took four times that).
TEST_F(ChartProgram, ALongTraceIsChartedInLessMemoryThanItsSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "memory is measured without the sanitizers";
#endif
  {
    std::ofstream out(dir_ / "long.jsonl");
    out << kOptions;
    for (int pass = 0; pass < 150000; ++pass) {
      for (int boat = 1; boat <= 2; ++boat) {
        // The boats are one radian apart on a lap of about 126 passes. The factor 1.01 on y makes
        // the laps drift, so the track does not simply repeat itself.
        const double a = pass * 0.05 + boat;
        out << Turn(pass, boat, 260 + 200 * std::cos(a), 200 + 150 * std::sin(a * 1.01), 1,
                    std::sin(pass * 0.001));
      }
      // Writes a leg change every 500 passes, in turn for each boat: pass 0 gives boat 1, pass 500
      // boat 2, pass 1000 boat 1 again.
      if (pass % 500 == 0) out << Leg(pass, 1 + pass / 500 % 2, 1, 11);
    }
  }
  const auto size = static_cast<long>(fs::file_size(dir_ / "long.jsonl"));
  long peak = 0;
  ASSERT_EQ(RunChart({"long.png", "long.jsonl"}, &peak), 0) << Text("err.txt");
  EXPECT_LT(peak, size) << "peak " << peak << " bytes for a trace of " << size;
  EXPECT_EQ(Head("long.png", 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace
}  // namespace kelvane::chart
