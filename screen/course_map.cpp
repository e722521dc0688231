#include "screen/course_map.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void DrawMarkedLine(Game& g) { (void)g; }
void ShowCourseMap(Game& g) { (void)g; }

}  // namespace kelvane
