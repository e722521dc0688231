// What the sailing and the race rules ask of the screen, the speaker and the clock while a race
// is sailed, said in the race's own terms: the rule says what it wants shown or heard, and the
// screen side (one implementation, for the Game) knows where and how. Random numbers and the
// record of each yacht's progress come through here too, so that the race itself needs nothing
// but its state and this seam.
//
// The calls are made in the order the race makes them and are never merged or reordered: tunes
// and pauses move the clock, and the keyboard is looked at between them.
#pragma once

#include <string>

#include "model/course_layout.h"

namespace kelvane {

// The tunes of a race.
enum class RaceTune {
  kIncident,    // a collision, a capsize, a yacht off the course
  kCrewCall,    // a crew's call at a crossing
  kWindShadow,  // a yacht sails into the other's wind shadow
  kEarlyStart,  // over the line before the gun
  kFinish,      // the finish fanfare
};

// The two queues of a keyboard-steered yacht: rudder letters and sail letters.
enum class CommandQueue { kHelm, kTrim };

// The edges of the wind shadow's wedge, each in (0, 2 Pi]: the arc runs counter-clockwise from
// `start` to `end`.
struct ShadowWedge {
  float start = 0;
  float end = 0;
};

class RaceSeam {
 public:
  virtual ~RaceSeam() = default;

  // --- Chance and time ---
  // The next random number, in [0, 1).
  virtual float Random() = 0;
  // A busy wait of `counts` empty counts.
  virtual void BusyWait(long counts) = 0;

  // --- Sound ---
  virtual void PlayTune(RaceTune tune) = 0;
  // The short tone of a start, a rounding and a return behind the start line.
  virtual void SoundMarkTone() = 0;

  // --- The top line, where the markers line stands ---
  // `line` written from column 1 over the markers line.
  virtual void ShowTopLine(const std::string& line) = 0;
  // A pause to read what was written there, then the markers line again; it walks both yachts
  // and sets `boat` back from loopBoat.
  virtual void PauseThenShowMarkersLine() = 0;
  // The marks rounded by yacht `boat` on the markers line ("re-start" for an early starter).
  virtual void ShowMarkerCount() = 0;

  // --- Lines of text over the course ---
  // `text` centred on text row `row`, the pixel row under it cleared.
  virtual void ShowMessageLine(int row, const std::string& text) = 0;
  // The lead report's line at the foot of the screen, as wide as it is to be written.
  virtual void ShowLeadReport(const std::string& line) = 0;

  // --- The course ---
  virtual void ShowCourseBoundary() = 0;
  // The start line goes once both yachts are away.
  virtual void EraseStartLine() = 0;
  // The dashed finish line and its label, when the last leg begins.
  virtual void ShowFinishLine() = 0;
  // The buoy at course point `buoy` as a ring, no longer filled.
  virtual void DrawBuoyHollow(CoursePoint buoy) = 0;
  // The wind shadow's wedge of `radius` course units about the shadowing yacht's mid point
  // `centre`, drawn in colour 1 or erased in colour 0.
  virtual void DrawWindShadow(CoursePoint centre, float radius, ShadowWedge edges, int colour) = 0;
  // The wind arrow and speed, drawn in colour 1 or erased in colour 0.
  virtual void DrawWindArrow(int colour) = 0;

  // --- The yachts ---
  // Yacht `boat` erased where the snapshot has it, a dot of its trail laid there (the trail of
  // the race state moves on), and the yacht drawn where it is now.
  virtual void MoveBoatMarker() = 0;
  // Both yachts drawn where they are; `boat` is set back from loopBoat.
  virtual void DrawBothBoatMarkers() = 0;
  // The console of yacht `boat` in full, with the yacht moved on the course; avoidCommand
  // becomes 0.
  virtual void UpdateConsole() = 0;
  // The console of yacht `boat`, only its helm view while avoidCommand is set.
  virtual void UpdateSternView() = 0;
  // A command letter of yacht `b` carried out: echoed on its console and sounded.
  virtual void EchoCommand(int b, CommandQueue queue, char letter) = 0;

  // --- The record of the race ---
  // legStatus of yacht `b` went from `from` to `to` (never called for no change).
  virtual void LegStatusChanged(int b, float from, float to) = 0;
};

}  // namespace kelvane
