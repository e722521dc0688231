// The eight pages of instructions with their pictures.
#pragma once

namespace kelvane {

struct Game;

// Shows the eight pages; returns when the last page has been turned (the options follow).
void ShowInstructions(Game& g);
void WaitForAnyKey(Game& g);

// The pictures; arguments handed over as the race state's textX, textY, workAngle, workY,
// workValue.
void DrawHelmPicture(Game& g);    // v in workAngle
void DrawHullPicture(Game& g);    // x textX, y textY
void DrawRudderPicture(Game& g);  // x, y, a in workAngle
void DrawSailPicture(Game& g);    // x, y, a workAngle, f workY, p workValue

}  // namespace kelvane
