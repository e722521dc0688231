// The computer skipper: steers for the waypoints, beats to windward, trims the sails.
#pragma once

namespace kelvane {

struct Game;

void RunComputerSkipper(Game& g);

// The skipper's steps, for yacht st.boat; `t` is the waypoint's bearing relative to the bow,
// `d` where the wind comes from relative to the bow, `u` = NormaliseAngle(d - t).
void SteerForWaypoint(Game& g, float t);
void SteerDownwind(Game& g, float t);
void SailBeat(Game& g, float d, float t, float u);
void StepRudderLeft(Game& g);
void StepRudderRight(Game& g);
void TrimSailsToWind(Game& g);

}  // namespace kelvane
