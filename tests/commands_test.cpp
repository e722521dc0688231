// The keyboard's queued rudder and sail commands, one of each carried out per pass.
#include "sailing/commands.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/angles.h"
#include "tests/recording_seam.h"

namespace kelvane {
namespace {

using testing::RecordedRace;

constexpr float kStep = kPi * 0.0625f;  // one rudder step
constexpr float kSetting = kPi / 18;    // one sail tension setting

// Every command carried out is echoed, and each echo sounds once.
int TonesAt1500(const RecordedRace& rig) {
  return rig.seam.Count("EchoCommand");
}

// The echo positions of a yacht's console as they stand after the echoes: the rudder letter
// first, the sail letter third.
std::string Echo(const RecordedRace& rig, int b) {
  std::string echo = "   ";
  for (const testing::SeamCall& c : rig.seam.Of("EchoCommand")) {
    if (c.number == b) echo[c.queue == CommandQueue::kHelm ? 0 : 2] = c.text[0];
  }
  return echo;
}

struct CommandCase {
  const char* name;
  float rudder, tension, plan;
  std::string helm, trim;
  // After one pass:
  float rudderAfter, tensionAfter, planAfter;
  std::string helmLeft, trimLeft;
  std::string echo;  // columns 64..66 of the console row
  int tones;
};
void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.name;
}

class ExecuteCommandsTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ExecuteCommandsTest, OnePass) {
  const CommandCase& c = GetParam();
  RecordedRace rig;
  rig.st.boat = 1;
  BoatState& yacht = rig.st.boats[1];
  yacht.rudderAngle = c.rudder;
  yacht.sailTension = c.tension;
  yacht.sailPlan = c.plan;
  yacht.helmQueue = c.helm;
  yacht.trimQueue = c.trim;

  ExecuteCommands(rig.race);

  EXPECT_NEAR(yacht.rudderAngle, c.rudderAfter, 1e-6f);
  EXPECT_NEAR(yacht.sailTension, c.tensionAfter, 1e-6f);
  EXPECT_EQ(yacht.sailPlan, c.planAfter);
  EXPECT_EQ(yacht.helmQueue, c.helmLeft);
  EXPECT_EQ(yacht.trimQueue, c.trimLeft);
  EXPECT_EQ(Echo(rig, 1), c.echo);
  EXPECT_EQ(TonesAt1500(rig), c.tones);
}

const float kStart = kPi * 0.25f;  // the tension at the start, between settings 4 and 5

INSTANTIATE_TEST_SUITE_P(
    Cases, ExecuteCommandsTest,
    ::testing::Values(
        // Typed ahead: only the first rudder command and the first sail command this pass.
        CommandCase{"FourLeftAndJib", 0, kStart, 0, "<<<<", "J", -kStep, kStart, 1, "<<<", "",
                    "< J", 2},
        // Hard over already: the "<" are thrown away and the ">" behind them is carried out.
        CommandCase{"HardOverThrownAway", -4 * kStep, kStart, 0, "<<>", "", -3 * kStep, kStart, 0,
                    "", "", ">  ", 1},
        CommandCase{"RightHardOver", 4 * kStep, kStart, 0, ">", "", 4 * kStep, kStart, 0, "", "",
                    "   ", 0},
        CommandCase{"RightStep", -kStep, kStart, 0, ">", "", 0, kStart, 0, "", "", ">  ", 1},
        CommandCase{"HelmAlreadyStraight", 0, kStart, 0, "H", "", 0, kStart, 0, "", "", "   ", 0},
        CommandCase{"HelmStraightens", 3 * kStep, kStart, 0, "HH", "", 0, kStart, 0, "H", "", "H  ",
                    1},
        // Tension: the start value rounds up to setting 5.
        CommandCase{"TighterFromStart", 0, kStart, 0, "", "T", 0, 4 * kSetting, 0, "", "", "  T",
                    1},
        CommandCase{"LooserFromStart", 0, kStart, 0, "", "L", 0, 6 * kSetting, 0, "", "", "  L", 1},
        CommandCase{"TighterAtZero", 0, 0, 0, "", "T", 0, 0, 0, "", "", "   ", 0},
        CommandCase{"LooserAtNine", 0, 9 * kSetting, 0, "", "L", 0, kPi * 0.5f, 0, "", "", "   ",
                    0},
        CommandCase{"DigitEqualToSetting", 0, 3 * kSetting, 0, "", "3", 0, 3 * kSetting, 0, "", "",
                    "   ", 0},
        CommandCase{"DigitSetsTension", 0, kStart, 0, "", "0", 0, 0, 0, "", "", "  0", 1},
        // A thrown-away sail command lets the next one in the queue be carried out.
        CommandCase{"ThrownThenDigit", 0, 0, 2, "", "T7M", 0, 7 * kSetting, 2, "", "M", "  7", 1},
        CommandCase{"BothQueuesEmpty", 0, kStart, 1, "", "", 0, kStart, 1, "", "", "   ", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlanCase {
  float before;
  char letter;
  float after;
};
void PrintTo(const PlanCase& c, std::ostream* os) {
  *os << "plan " << c.before << ", key " << c.letter;
}

class SailPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(SailPlanTest, RaisesOrLowers) {
  RecordedRace rig;
  rig.st.boat = 2;
  BoatState& yacht = rig.st.boats[2];
  yacht.sailPlan = GetParam().before;
  yacht.trimQueue = std::string(1, GetParam().letter);
  ExecuteCommands(rig.race);
  EXPECT_EQ(yacht.sailPlan, GetParam().after);
  // Always carried out, and echoed on yacht 2's row.
  EXPECT_EQ(Echo(rig, 2), std::string("  ") + GetParam().letter);
  EXPECT_EQ(TonesAt1500(rig), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, SailPlanTest,
                         ::testing::Values(PlanCase{0, 'J', 1}, PlanCase{1, 'J', 2},
                                           PlanCase{2, 'J', 1}, PlanCase{3, 'J', 1},
                                           PlanCase{0, 'M', 2}, PlanCase{1, 'M', 0},
                                           PlanCase{2, 'M', 0}, PlanCase{3, 'M', 0},
                                           PlanCase{0, 'S', 3}, PlanCase{1, 'S', 3},
                                           PlanCase{2, 'S', 3}, PlanCase{3, 'S', 2}));

TEST(ExecuteCommands, TypedAheadRudderCommandsWaitForLaterPasses) {
  RecordedRace rig;
  rig.st.boat = 1;
  BoatState& yacht = rig.st.boats[1];
  yacht.helmQueue = "<<<<<";
  yacht.trimQueue = "J";
  const float expected[] = {-1, -2, -3, -4, -4};
  for (float steps : expected) {
    ExecuteCommands(rig.race);
    EXPECT_NEAR(yacht.rudderAngle, steps * kStep, 1e-6f);
  }
  EXPECT_EQ(yacht.sailPlan, 1);
  EXPECT_TRUE(yacht.helmQueue.empty());
  EXPECT_EQ(TonesAt1500(rig), 5);  // four rudder steps and the jib; the fifth "<" is silent
}

TEST(ExecuteCommands, EchoesTheRudderThenTheSailOfTheServedYacht) {
  RecordedRace rig;
  rig.st.boat = 2;
  BoatState& yacht = rig.st.boats[2];
  yacht.helmQueue = ">";
  yacht.trimQueue = "S";
  ExecuteCommands(rig.race);
  const std::vector<testing::SeamCall>& calls = rig.seam.calls;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "EchoCommand");
  EXPECT_EQ(calls[0].number, 2);
  EXPECT_EQ(calls[0].queue, CommandQueue::kHelm);
  EXPECT_EQ(calls[0].text, ">");
  EXPECT_EQ(calls[1].number, 2);
  EXPECT_EQ(calls[1].queue, CommandQueue::kTrim);
  EXPECT_EQ(calls[1].text, "S");
  EXPECT_EQ(rig.st.keyText, "S");  // the letter last taken
}

TEST(ExecuteCommands, SailCommandsWalkTheSettings) {
  RecordedRace rig;
  rig.st.boat = 1;
  BoatState& yacht = rig.st.boats[1];
  yacht.sailTension = 2 * kSetting;
  yacht.trimQueue = "TTTL";
  // The third "T" finds setting 0 and is thrown away; the "L" behind it is taken instead.
  for (float setting : {1.0f, 0.0f, 1.0f}) {
    ExecuteCommands(rig.race);
    EXPECT_NEAR(yacht.sailTension, setting * kSetting, 1e-6f);
  }
  EXPECT_TRUE(yacht.trimQueue.empty());
  EXPECT_EQ(TonesAt1500(rig), 3);

  yacht.trimQueue = std::string(12, 'L');
  for (int pass = 0; pass < 12; ++pass) ExecuteCommands(rig.race);
  EXPECT_NEAR(yacht.sailTension, kPi * 0.5f, 1e-6f);  // never looser than setting 9
  EXPECT_EQ(TonesAt1500(rig), 3 + 8);
}

}  // namespace
}  // namespace kelvane
