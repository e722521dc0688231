// The buoys on the race screen: filled while a yacht sails for one, hollow again after.
#pragma once

#include "model/course_layout.h"

namespace kelvane {

class VirtualPC;
struct Game;

void DrawBuoyFilled(VirtualPC& pc, CoursePoint buoy);
void DrawBuoyHollow(VirtualPC& pc, CoursePoint buoy);
// The buoy at course point (workX, workY).
void DrawMarkFilled(Game& g);
void DrawMarkHollow(Game& g);

}  // namespace kelvane
