// The course map shown before each game, and the dashed or solid line that grows on the screen.
#pragma once

#include <string>

namespace kelvane {

struct Game;

// From (pointAX, pointAY) to (pointBX, pointBY); drawColour -1 solid, 1 or 0 dashed.
void DrawMarkedLine(Game& g);
void ShowCourseMap(Game& g);
// A dashed line on the race screen from (ax, ay) to (bx, by), starting white, with its label
// drawn in white from the pen position (textX, textY): the start and finish lines.
void DrawLabelledLine(Game& g, float ax, float ay, float bx, float by, const std::string& label,
                      int textX, int textY);

}  // namespace kelvane
