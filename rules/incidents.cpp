#include "rules/incidents.h"

#include "flow/game.h"

namespace kelvane {

// Not yet built.
void CheckIncidents(Game& g) { (void)g; }
void CheckCollision(Game& g) { (void)g; }
void CapsizeSequence(Game& g) { (void)g; }
void RunOffCourse(Game& g) { (void)g; }

}  // namespace kelvane
