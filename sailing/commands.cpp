#include "sailing/commands.h"

#include <cmath>
#include <string>

#include "model/angles.h"
#include "model/race.h"
#include "model/rudder.h"

namespace kelvane {
namespace {

// One step of Pi/16 on the rudder; false when the rudder is already hard over that way.
bool RudderStep(float& rudder, float step) {
  const float next = RudderStepped(rudder, step);
  rudder = WithinHardOver(next);
  return !(next < -kRudderHardOver || next > kRudderHardOver);
}

// Carries out one rudder letter; false when it changes nothing and is thrown away.
bool RudderCommand(BoatState& yacht, char c) {
  switch (c) {
    case '<':
      return RudderStep(yacht.rudderAngle, -1);
    case '>':
      return RudderStep(yacht.rudderAngle, 1);
    case 'H':
      if (yacht.rudderAngle == 0) return false;
      yacht.rudderAngle = 0;
      return true;
    default:
      return false;
  }
}

// The sails raised after "J", "M" or "S", by the plan before.
float NextSailPlan(float plan, char c) {
  const long before = std::lround(plan);
  switch (c) {
    case 'J':  // the jib comes down, or goes up with the mainsail (and the spinnaker down)
      return before == 1 ? 2.0f : 1.0f;
    case 'M':  // the mainsail alone goes up when all is down; otherwise everything comes down
      return before == 0 ? 2.0f : 0.0f;
    default:  // 'S': the spinnaker comes down, or goes up with the mainsail (and the jib down)
      return before == 3 ? 2.0f : 3.0f;
  }
}

// Carries out one sail letter; false when it changes nothing and is thrown away.
bool SailCommand(BoatState& yacht, char c) {
  float& tension = yacht.sailTension;
  const float setting = NearestTensionSetting(tension);
  switch (c) {
    case 'J':
    case 'M':
    case 'S':
      yacht.sailPlan = NextSailPlan(yacht.sailPlan, c);
      return true;
    case 'T': {
      const float next = (setting - 1) * kPi / 18;
      if (next < 0) {
        tension = 0;
        return false;
      }
      tension = next;
      return true;
    }
    case 'L': {
      const float next = (setting + 1) * kPi / 18;
      if (next > kPi * 0.5f) {
        tension = kPi * 0.5f;
        return false;
      }
      tension = next;
      return true;
    }
    default: {
      // Any other letter is a setting 0..9; a character that is not a digit counts as 0.
      const float k = (c >= '0' && c <= '9') ? static_cast<float>(c - '0') : 0.0f;
      const float next = k * kPi / 18;
      if (tension == next) return false;
      tension = next;
      return true;
    }
  }
}

// Takes letters off the front of `queue` until one is carried out (and echoed) or the queue is
// empty.
void TakeOne(Race& race, CommandQueue which, std::string& queue,
             bool (*perform)(BoatState&, char)) {
  const int b = race.st.B();
  while (!queue.empty()) {
    const char c = queue.front();
    queue.erase(0, 1);
    race.st.keyText = std::string(1, c);
    if (perform(race.st.boats[b], c)) {
      race.seam.EchoCommand(b, which, c);
      return;
    }
  }
}

}  // namespace

float NearestTensionSetting(float tension) {
  return std::floor(18 * tension / kPi + 0.5f);
}

void ExecuteCommands(Race& race) {
  BoatState& yacht = race.st.Current();
  TakeOne(race, CommandQueue::kHelm, yacht.helmQueue, RudderCommand);
  TakeOne(race, CommandQueue::kTrim, yacht.trimQueue, SailCommand);
}

}  // namespace kelvane
