// The race's seam on the screen side: what the sailing and the rules ask for, drawn, written
// and sounded on one game's virtual PC, with its random numbers and its trace.
#pragma once

#include <string>

#include "model/race_seam.h"

namespace kelvane {

struct Game;

class RaceScreen final : public RaceSeam {
 public:
  explicit RaceScreen(Game& game) : g_(game) {}
  RaceScreen(const RaceScreen&) = delete;
  RaceScreen& operator=(const RaceScreen&) = delete;

  float Random() override;
  void BusyWait(long counts) override;
  void PlayTune(RaceTune tune) override;
  void SoundMarkTone() override;
  void ShowTopLine(const std::string& line) override;
  void PauseThenShowMarkersLine() override;
  void ShowMarkerCount() override;
  void ShowMessageLine(int row, const std::string& text) override;
  void ShowLeadReport(const std::string& line) override;
  void ShowCourseBoundary() override;
  void EraseStartLine() override;
  void ShowFinishLine() override;
  void DrawBuoyHollow(CoursePoint buoy) override;
  void DrawWindShadow(CoursePoint centre, float radius, ShadowWedge edges, int colour) override;
  void DrawWindArrow(int colour) override;
  void MoveBoatMarker() override;
  void DrawBothBoatMarkers() override;
  void UpdateConsole() override;
  void UpdateSternView() override;
  void EchoCommand(int b, CommandQueue queue, char letter) override;
  void LegStatusChanged(int b, float from, float to) override;

 private:
  Game& g_;
};

}  // namespace kelvane
