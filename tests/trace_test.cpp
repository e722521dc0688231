// The race trace's lines, written from the race state.
#include "flow/trace.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/test_support.h"

namespace kelvane {
namespace {

using testing::Rig;

// A value of zero is written 0 whatever its sign: equal states give equal bytes, and a
// reader never meets "-0".
TEST(Trace, NegativeZeroIsWrittenAsZero) {
  Rig rig;
  RaceState& s = rig.st();
  BoatState& y = s.boats[1];
  y.boomAngle = -0.0f;
  y.heading = -0.0f;
  y.rudderAngle = -0.0f;
  y.heelAngle = -0.0f;
  s.windDirection = -0.0f;
  s.raceClock = -0.0f;
  y.markTime[3] = -0.0f;
  y.speed = -1.5f;  // a real negative value keeps its sign
  std::ostringstream out;
  TraceWriter trace(out);
  trace.Options(rig.game, -0.0f);
  trace.Turn(rig.game, 1);
  trace.LegStatus(rig.game, 1, -0.0f, 1);
  trace.MatchEnd(rig.game);
  const std::string text = out.str();
  EXPECT_EQ(text.find("-0"), std::string::npos) << text;
  EXPECT_NE(text.find("\"boomAngle\":0,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"heading\":0,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"seed\":0,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"from\":0,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"speed\":-1.5,"), std::string::npos) << text;
}

}  // namespace
}  // namespace kelvane
