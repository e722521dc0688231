// Everything the game knows about a match: the two yachts, the wind, the clock, the chosen
// options, the physical constants and the working values through which routines hand
// results to each other. A new game starts from a fresh RaceState, so nothing survives.
#pragma once

#include <array>
#include <string>

namespace kelvane {

struct Race;

// Per-yacht values; yachts are numbered 1 and 2 (index 0 is unused).
struct BoatState {
  std::string boatName;
  float speed = 0;        // knots through the water
  float heading = 0;      // radians, counter-clockwise from +x with y up
  float sailTension = 0;  // largest angle the sails may take to the centreline, 0..Pi/2
  float sailPlan = 0;     // 0 all down, 1 main and jib, 2 main alone, 3 main and spinnaker
  float boomAngle = 0;    // signed angle of boom and sails to the centreline
  float heelAngle = 0;
  float rudderAngle = 0;  // multiples of Pi/16 within +-Pi/4; positive turns right
  float posX = 0;         // the stern, course units
  float posY = 0;
  float legStatus = 0;              // 10 x rounding phase + leg (model/leg_status.h)
  float trackIndex = 0;             // next slot of the trail
  float turnSense = 0;              // the computer skipper's tack while beating: -1, 0, +1
  std::string helmQueue;            // rudder command letters waiting, at most 255
  std::string trimQueue;            // sail command letters waiting, at most 255
  std::array<float, 8> markTime{};  // [1] start, [2..6] marks 1..5, [7] finish
  std::array<float, 21> trackX{};   // [1..20] the trail's dots, course units
  std::array<float, 21> trackY{};
};

struct RaceState {
  std::array<BoatState, 3> boats{};  // boats[1] and boats[2]

  // Race-wide values.
  float windDirection = 0;  // the direction the wind blows toward
  float windSpeed = 0;      // knots, within 15..20
  float windShift = 0;      // shifts still to come in the present run, signed
  float raceClock = 0;      // passes since the gun; negative during the count-down
  float clockAtSetup = 0;
  float playMode = 0;   // 0 player v computer, 1 computer sails both, 2 two players
  float timeScale = 0;  // game length factor, 2.5 .. 1.5
  float paceDelay = 0;  // 9 - difficulty
  int paceCount = 0;

  // Physical constants, set by ResetRaceState.
  float airDensity = 0;
  float waterDensity = 0;
  float hullDragArea = 0;
  float dragCoefficient = 0;
  float sailCoefficient = 0;
  float mainsailArea = 0;
  float jibArea = 0;
  float spinnakerArea = 0;
  float heelArm = 0;
  float heelLimit = 0;
  float hullMass = 0;
  float ballastMass = 0;
  float hullLength = 0;
  float hullBeam = 0;
  float rudderArmBase = 0;
  float rudderArea = 0;

  // Shared working values.
  float boat = 0;         // the yacht being served
  float loopBoat = 0;     // the race loop's own yacht counter
  float outcomeCode = 0;  // 10 x reason + winning yacht (model/outcome_code.h)
  long i = 0;
  long j = 0;
  float workValue = 0;
  float workX = 0;
  float workY = 0;
  float workAngle = 0;
  float pointAX = 0;
  float pointAY = 0;
  float pointBX = 0;
  float pointBY = 0;
  float polarAngle = 0;
  float polarRadius = 0;
  float arcSineArg = 0;
  float passesToWaypoint = 0;  // as last computed by UpdateWaypoint, whichever yacht
  float inWindShadow = 0;
  float avoidCommand = 0;  // right-of-way verdict for the skipper of the current yacht
  float markRefX = 0;      // the point MarkBearing measures from
  float markRefY = 0;
  float drawColour = 0;
  std::string keyText;
  int keyIndex = 0;
  std::string scratchText;
  int messageRow = 0;
  std::string messageText;
  std::string textColour;  // a text whose leading number is the colour
  int textX = 0;
  int textY = 0;
  std::string textString;
  // A line the race puts together to show (a call, the wind shadow, the lead report, the
  // markers line, a text's drawing), in room made as the race is set up, so that showing one
  // takes nothing from the heap.
  std::string lineText;
  float waitCount = 0;

  // The snapshot: what is drawn on the screen for the yacht being served.
  float prevPosX = 0;
  float prevPosY = 0;
  float prevHeading = 0;
  float prevHeelAngle = 0;
  float prevBoomAngle = 0;

  // The yacht being served (boats[boat]).
  BoatState& Current() { return boats[static_cast<int>(boat)]; }
  // The other yacht.
  BoatState& Other() { return boats[3 - static_cast<int>(boat)]; }
  int B() const { return static_cast<int>(boat); }
};

// Gives the yachts their start positions and the wind its first values, drawing two random
// numbers.
void ResetRaceState(Race& race);

// Sets legStatus of yacht b and reports a change through the seam.
void SetLegStatus(Race& race, int b, float value);

// Takes the snapshot of the yacht being served: what is drawn of it on the screen.
void TakeSnapshot(RaceState& st);

}  // namespace kelvane
