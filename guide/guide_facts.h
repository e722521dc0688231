// What the skipper's guide says of a race, worked out from the race state alone: for each yacht
// who it is, how far it has got and how it sails; for the race the clock, the lead and whether
// keys count. Nothing here draws or reaches the virtual PC.
#pragma once

#include <array>
#include <string>

#include "model/leg_status.h"  // RaceStage

namespace kelvane {

struct RaceState;

// kFriend: in a match on two machines, the player on the other side.
enum class Helmsman { kPlayer, kComputer, kFinished, kParked, kFriend };

// Where the wind comes from, seen from the bow.
enum class WindSide { kHeadToWind, kLeft, kRight, kDeadAstern };

// Which of the computer skipper's trims gives the tension the guide suggests.
enum class TrimRule {
  kHalfTheWindAngle,  // half the angle between the bow and the wind
  kWrongSide,         // the sail is on the wrong side: pulled in, it comes across
  kCentred,           // the sail lies on the centre line with the wind off the bow: pulled in,
                      // it goes out to its side
};

// The five marks and the finish.
inline constexpr int kMarks = 5;

struct YachtFacts {
  int number = 0;  // 1 or 2
  std::string name;
  bool upperConsole = false;  // boat 1's console is the upper one
  bool filledMarker = false;  // boat 1's outline carries its centre line
  Helmsman sailedBy = Helmsman::kComputer;

  // Progress.
  int legStatus = 0;
  RaceStage stage = RaceStage::kBeforeStart;
  int marksRounded = 0;  // 0..5, as the markers line counts them
  // The buoy the yacht sails for ("Buoy 1"); empty before the start and once finished. Every
  // buoy is kept on the left.
  std::string nextMark;
  std::array<std::string, kMarks + 1> roundingOrder;  // [0..4] the marks' buoys, [5] "finish"

  // Sailing.
  float speed = 0;            // knots
  int headingDegrees = 0;     // compass: 0 up the screen, 90 to the right
  int windOffBowDegrees = 0;  // 0 head to wind .. 180 dead astern
  WindSide windSide = WindSide::kHeadToWind;
  int sailPlan = 0;        // 0 down, 1 mainsail and jib, 2 mainsail, 3 mainsail and spinnaker
  int tensionSetting = 0;  // the nearest of the ten settings to the tension now
  // The tension the computer skipper's trim would set now, as the nearest setting 0..9, and the
  // key that sets it for this yacht's player ('\0' when no player sails it).
  int suggestedSetting = 0;
  char suggestedKey = '\0';
  TrimRule trimRule = TrimRule::kHalfTheWindAngle;  // the trim that gives it
  int heelDegrees = 0;                              // either way
  int capsizeHeelDegrees = 0;  // the heel at which a yacht pressed to the limit capsizes
  bool inWindShadow = false;   // at the end of its own last turn
  bool boundaryNear = false;   // the course boundary is shown for its bow
  bool offCourse = false;      // its bow is beyond the course
};

// What is known of the race beyond its state: the shadow is taken at each yacht's turn end,
// and keys count from the tone at the end of setting up the race screen.
struct GuideInputs {
  std::array<bool, 3> inWindShadow{};  // [1], [2]
  bool keysCount = false;
  // A match on two machines: the yacht this side sails (0: every player is at this keyboard).
  int ownBoat = 0;
};

struct GuideFacts {
  int raceClock = 0;      // passes; negative in the count-down
  std::string clockText;  // "-0:05:00", "0:12:30"
  int playMode = 0;       // 0 against the computer, 1 watch, 2 two players
  std::string lead;       // the lead report as last shown; empty before the first start
  bool keysCount = false;
  std::array<YachtFacts, 3> yachts;  // [1], [2]
  // Once the match is decided: the winner (1 or 2), and how: 0 both finished, 1 a collision
  // protest, 2 a course boundary protest, 3 the other yacht capsized. 0 and 0 before.
  int winner = 0;
  int decidedBy = 0;
};

GuideFacts FactsOfRace(const RaceState& st, const GuideInputs& inputs);

// "Buoy 1", "Buoy 2", "Buoy 3" for the buoy that mark m (1..5) rounds.
std::string MarkBuoyName(int mark);

}  // namespace kelvane
