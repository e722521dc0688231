// Keys of one or two players turned into queued sail and rudder commands; the markers line.
#pragma once

#include <string>

namespace kelvane {

struct Game;

inline const std::string kCommandLetters = "MJSTL0123456789<>H";
inline const std::string kKeyMapSolo = "MJSTL0123456789<>H";
inline const std::string kKeyMapSoloAlt = "mjstl0123456789,.h";
inline const std::string kKeyMapLeft = "ADG1Y23456QWERTZBC";
inline const std::string kKeyMapLeftAlt = "adg!y@#$%^qwertzbc";
inline const std::string kKeyMapRight = "K;`7]890-=UIOP[N/,";
inline const std::string kKeyMapRightAlt = "k:~&}*()_+uiop{n?<";

void PollKeyboard(Game& g);
void ShowMarkersLine(Game& g);
void PauseThenShowMarkersLine(Game& g);
void ShowMarkerCount(Game& g);  // of yacht st.boat
// Throws away every key typed ahead.
void FlushKeys(Game& g);

}  // namespace kelvane
