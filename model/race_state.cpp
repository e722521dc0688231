/*
 * Sets up a match's starting values and keeps two small rules of the race state. ResetRaceState
 * fills both yachts, the physical constants and the wind, drawing its chance through the seam.
 * SetLegStatus is the setter that reports a change, while the reset writes legStatus directly and
 * so reports none.
 */
#include "model/race_state.h"

#include <cstddef>

#include "model/angles.h"
#include "model/leg_status.h"
#include "model/race.h"

namespace kelvane {

void ResetRaceState(Race& race) {
  RaceState& s = race.st;
  // Room for the longest line of the screen and the calls put together in these texts.
  constexpr std::size_t kLineRoom = 128;
  s.lineText.reserve(kLineRoom);
  s.scratchText.reserve(kLineRoom);
  s.messageText.reserve(kLineRoom);
  for (int b = 1; b <= 2; ++b) {
    BoatState& boat = s.boats[b];
    boat.speed = 0;
    boat.heading = 0;
    boat.sailTension = kPi * 0.25f;
    boat.sailPlan = 0;
    boat.boomAngle = kPi * 0.25f;
    boat.heelAngle = 0;
    boat.rudderAngle = 0;
    boat.posY = 376;
    boat.legStatus = kBeforeStartStatus;
    boat.turnSense = 0;
    boat.helmQueue.clear();
    boat.trimQueue.clear();
  }

  // The yachts start either side of the middle of the line, each facing away from it.
  const float r = race.seam.Random();
  // The second yacht mirrors the first about x = 350: a draw of 0.7 puts yacht 1 at 345 and yacht
  // 2 at 700 - 345 = 355.
  s.boats[1].posX = r > 0.5f ? 345 : 355;
  s.boats[2].posX = 700 - s.boats[1].posX;
  for (int b = 1; b <= 2; ++b) {
    if (s.boats[b].posX < 350) s.boats[b].heading = kPi;
  }

  for (int b = 1; b <= 2; ++b) {
    BoatState& boat = s.boats[b];
    for (int k = 1; k <= 20; ++k) {
      boat.trackX[k] = 350;
      boat.trackY[k] = 376;
    }
    boat.trackIndex = 1;
  }

  s.airDensity = 1.3f;
  s.waterDensity = 1000;
  s.hullDragArea = 10;
  s.dragCoefficient = 0.05f;
  s.sailCoefficient = 1.5f;
  s.mainsailArea = 250;
  s.jibArea = 125;
  s.spinnakerArea = 250;
  s.heelArm = 50;
  s.heelLimit = 10;
  s.hullMass = 10000;
  s.ballastMass = 3000;
  s.hullLength = 12;
  s.hullBeam = 2;
  s.rudderArmBase = 1;
  s.rudderArea = 2;

  s.windDirection = -kPi * 0.5f;
  s.windSpeed = race.seam.Random() * 5 + 15;
}

void SetLegStatus(Race& race, int b, float value) {
  const float from = race.st.boats[b].legStatus;
  // Stored before the report, so the seam already finds the new value in the race state.
  race.st.boats[b].legStatus = value;
  if (from != value) race.seam.LegStatusChanged(b, from, value);
}

void TakeSnapshot(RaceState& st) {
  // Reads boats[boat], so boat must already name the yacht being served.
  const BoatState& b = st.Current();
  st.prevHeading = b.heading;
  st.prevHeelAngle = b.heelAngle;
  st.prevPosX = b.posX;
  st.prevPosY = b.posY;
  st.prevBoomAngle = b.boomAngle;
}

}  // namespace kelvane
