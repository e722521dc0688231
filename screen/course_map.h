// The course map shown before each game, and the dashed or solid line that grows on the screen.
#pragma once

namespace kelvane {

struct Game;

// From (pointAX, pointAY) to (pointBX, pointBY); drawColour -1 solid, 1 or 0 dashed.
void DrawMarkedLine(Game& g);
void ShowCourseMap(Game& g);

}  // namespace kelvane
