// The race trace's lines, written from the race state.
#include "flow/trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "flow/trace_real.h"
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

// Reals that come again, in the same field or another, next to many that do not (so that the
// writer's kept texts are found, missed and replaced): each is written as it is on its own.
TEST(Trace, RealsWrittenAgainAreWrittenAsOnTheirOwn) {
  Rig rig;
  RaceState& s = rig.st();
  BoatState& y = s.boats[2];
  float* const fields[] = {&s.raceClock, &y.posX,        &y.posY,      &y.heading,
                           &y.speed,     &y.heelAngle,   &y.boomAngle, &y.sailTension,
                           &y.sailPlan,  &y.rudderAngle, &y.legStatus, &s.windDirection,
                           &s.windSpeed, &s.playMode};
  const float again[] = {0.0f,         -0.0f,         1.0f,  -0.392699093f,
                         0.785398245f, -0.785398245f, 15.5f, 4.0f};
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state;
  };
  std::ostringstream out;
  TraceWriter trace(out);
  std::vector<float> written;
  for (int line = 0; line < 300; ++line) {
    for (float* field : fields) {
      const std::uint32_t pick = next();
      float v;
      if (pick % 3 == 0) {
        v = again[(pick >> 8) % std::size(again)];
      } else {
        const std::uint32_t bits = next();
        std::memcpy(&v, &bits, sizeof v);
      }
      *field = v;
      written.push_back(v);
    }
    trace.Turn(rig.game, 2);
  }
  std::istringstream lines(out.str());
  std::string text;
  std::size_t at = 0;
  while (std::getline(lines, text)) {
    // The values follow each ':' but the boat's, up to the next ',' or the closing '}'.
    for (std::size_t colon = text.find(':'); colon != std::string::npos;
         colon = text.find(':', colon + 1)) {
      const std::size_t end = text.find_first_of(",}", colon);
      const std::string value = text.substr(colon + 1, end - colon - 1);
      if (text.compare(colon - 6, 6, "\"boat\"") == 0) continue;
      ASSERT_LT(at, written.size());
      char alone[kTraceRealMax];
      const std::string expected(alone, WriteTraceReal(alone, written[at]));
      EXPECT_EQ(value, expected) << "value " << at << " of line: " << text;
      ++at;
    }
  }
  EXPECT_EQ(at, written.size());
}

}  // namespace
}  // namespace kelvane
