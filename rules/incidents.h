// Incidents that end a race: running off the course, collisions with their protest, capsizes.
// Every ending shows its message lines, sets st.outcomeCode and throws RaceOver{false}.
#pragma once

namespace kelvane {

struct Race;

void CheckIncidents(Race& race);
void CheckCollision(Race& race);
void CapsizeSequence(Race& race);
void RunOffCourse(Race& race);

}  // namespace kelvane
