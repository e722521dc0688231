// Where things lie on the fixed course: the three buoys, the start and finish lines and the
// course boundary, in course units (x 0..640 to the right, y 0..400 downward; the race screen
// shows course point (x, y) at pixel (x, y / 2)). Plain constants, so that the race chart can
// draw the course the game judges without linking the game.
#pragma once

namespace kelvane {

struct CoursePoint {
  float x = 0;
  float y = 0;
};

inline constexpr CoursePoint kBuoy1{350, 100};
inline constexpr CoursePoint kBuoy2{150, 100};
inline constexpr CoursePoint kBuoy3{150, 300};

// A line across the course from a buoy eastward, crossed by a bow going north past its y. The
// crossing counts anywhere east of the buoy and west of it only with the buoy to port; it has no
// eastern end. The race screen marks it dashed from markedWestX to markedEastX (pixel x is
// course x).
struct CourseLine {
  float y;
  float buoyX;
  float markedWestX;
  float markedEastX;
};

// The start: north across y = 300, east from the third buoy.
inline constexpr CourseLine kStartLine{kBuoy3.y, kBuoy3.x, 155, 480};
// The finish ends the last rounding of the first buoy: north across y = 100 east of it.
inline constexpr CourseLine kFinishLine{kBuoy1.y, kBuoy1.x, 360, 480};
// A finished yacht is clear of the finish once its bow is north of this.
inline constexpr float kClearOfFinishY = 50;

// A rectangle of the course by its edges (north is the smaller y).
struct CourseBox {
  float west;
  float north;
  float east;
  float south;
};

// A bow beyond these edges has run off the course; on an edge it is still on.
inline constexpr CourseBox kCourseLimit{8, 16, 499, 383};
// While a bow is not strictly inside this margin the boundary is shown, and the computer
// skipper tacks away from it.
inline constexpr CourseBox kBoundaryMargin{28, 36, 480, 363};

// A point that is not a number is neither beyond a box nor strictly inside it.
constexpr bool Beyond(const CourseBox& box, CoursePoint p) {
  return p.x < box.west || p.x > box.east || p.y < box.north || p.y > box.south;
}
constexpr bool StrictlyInside(const CourseBox& box, CoursePoint p) {
  return p.x > box.west && p.x < box.east && p.y > box.north && p.y < box.south;
}

}  // namespace kelvane
