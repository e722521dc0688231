// The computer skipper: steers for the waypoints, beats to windward, trims the sails.
#pragma once

namespace kelvane {

struct BoatState;
struct Race;
struct RaceState;

void RunComputerSkipper(Race& race);

// The skipper's steps, for yacht st.boat; `t` is the waypoint's bearing relative to the bow,
// `d` where the wind comes from relative to the bow, `u` = NormaliseAngle(d - t).
void SteerForWaypoint(RaceState& st, float t);
void SteerDownwind(RaceState& st, float t);
void SailBeat(RaceState& st, float d, float t, float u);
void StepRudderLeft(RaceState& st);
void StepRudderRight(RaceState& st);
void TrimSailsToWind(RaceState& st);

// Where the wind comes from, seen from a bow on `heading`, in [-Pi, Pi]: 0 head to wind,
// positive over the left side.
float WindOffBow(float windDirection, float heading);
// Whether the yacht's sail is on the other side from the wind (or the one of the two is
// centred and the other not): the skipper's trim then pulls it in to bring it across.
bool SailOnWrongSide(float windDirection, const BoatState& yacht);
// The tension the skipper's trim would give the yacht now: half the angle between the bow and
// the wind, or Pi/16 to bring a sail on the wrong side across.
float SkipperTension(float windDirection, const BoatState& yacht);

}  // namespace kelvane
