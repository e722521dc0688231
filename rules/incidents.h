// Incidents that end a race: running off the course, collisions with their protest, capsizes.
// Every ending shows its message lines, sets st.outcomeCode and throws RaceOver{false}.
#pragma once

namespace kelvane {

struct Game;

void CheckIncidents(Game& g);
void CheckCollision(Game& g);
void CapsizeSequence(Game& g);
void RunOffCourse(Game& g);

}  // namespace kelvane
