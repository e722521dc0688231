/*
 * Carries out the race's requests on one game's virtual PC. Most methods hand the game, or its PC,
 * to a drawing function elsewhere; the rest place text, tones and lines here at fixed positions.
 * Nothing is kept between calls but the reference to the game, so the game has to outlive this
 * object.
 */
#include "screen/race_screen.h"

#include "platform/numbers.h"
#include "screen/boat_drawing.h"
#include "screen/buoy_marks.h"
#include "screen/console.h"
#include "screen/course_map.h"
#include "screen/game.h"
#include "screen/keyboard_commands.h"
#include "screen/message_line.h"
#include "screen/race_log.h"
#include "screen/race_tunes.h"

namespace kelvane {

float RaceScreen::Random() {
  return g_.pc.Random();
}

void RaceScreen::BusyWait(long counts) {
  g_.pc.BusyWait(counts);
}

void RaceScreen::PlayTune(RaceTune tune) {
  g_.pc.PlayMusic(TuneText(tune));
}

void RaceScreen::SoundMarkTone() {
  g_.pc.Tone(500, 5);
}

void RaceScreen::ShowTopLine(const std::string& line) {
  g_.pc.MoveCursor(1, 1);
  g_.pc.PrintText(line);
}

void RaceScreen::PauseThenShowMarkersLine() {
  // The namespace is needed: the bare name would find this member, which takes no game, and not
  // compile. The other forwarding methods do the same.
  kelvane::PauseThenShowMarkersLine(g_);
}

void RaceScreen::ShowMarkerCount() {
  kelvane::ShowMarkerCount(g_);
}

void RaceScreen::ShowMessageLine(int row, const std::string& text) {
  kelvane::ShowMessageLine(g_.pc, row, text);
}

void RaceScreen::ShowLeadReport(const std::string& line) {
  g_.pc.MoveCursor(25, 2);
  g_.pc.PrintText(line);
}

void RaceScreen::ShowCourseBoundary() {
  g_.pc.Box(8, 8, 500, 191, 1);
}

void RaceScreen::EraseStartLine() {
  // Colour 0 is black, so drawing over the line rubs it out.
  g_.pc.Line(154, 150, 490, 150, 0);
}

void RaceScreen::ShowFinishLine() {
  // Course y is halved for the screen, while x is used as it is.
  const float y = kFinishLine.y / 2.0f;
  DrawLabelledLine(g_, kFinishLine.markedWestX, y, kFinishLine.markedEastX, y, "Finish", 432, 48);
}

void RaceScreen::DrawBuoyHollow(CoursePoint buoy) {
  kelvane::DrawBuoyHollow(g_.pc, buoy);
}

// The negative angles draw both radii as well as the arc; the screen shows course y at half
// scale.
void RaceScreen::DrawWindShadow(CoursePoint centre, float radius, ShadowWedge edges, int colour) {
  g_.pc.Circle(RoundNearest(centre.x), RoundNearest(0.5f * centre.y), radius, colour, -edges.start,
               -edges.end, 0.5);
}

void RaceScreen::DrawWindArrow(int colour) {
  kelvane::DrawWindArrow(g_, colour);
}

void RaceScreen::MoveBoatMarker() {
  kelvane::MoveBoatMarker(g_);
}

void RaceScreen::DrawBothBoatMarkers() {
  kelvane::DrawBothBoatMarkers(g_);
}

void RaceScreen::UpdateConsole() {
  kelvane::UpdateConsole(g_);
}

void RaceScreen::UpdateSternView() {
  kelvane::UpdateSternView(g_);
}

// Rudder letters at column 64 of the yacht's console row, sail letters at column 66.
void RaceScreen::EchoCommand(int b, CommandQueue queue, char letter) {
  // Yacht 1 echoes on row 14, with the consoles' rows ten apart.
  g_.pc.MoveCursor(10 * b + 4, queue == CommandQueue::kHelm ? 64 : 66);
  g_.pc.PrintText(std::string(1, letter));
  g_.pc.Tone(1500, 1);
}

void RaceScreen::LegStatusChanged(int b, float from, float to) {
  // A game without a log has a null trace, and the change then goes unrecorded.
  if (g_.trace != nullptr) g_.trace->LegStatus(g_, b, from, to);
}

}  // namespace kelvane
