/*
 * Turns a WindowStatus into the short phrases of the status strip: StatusItems picks and orders
 * them, and the two helpers word the pace and the count of waiting keys.
 */
#include "backends/sdl/status_text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace kelvane {

std::string SpeedText(double speed) {
  char text[32];
  // At most two decimals, without trailing zeros.
  std::snprintf(text, sizeof text, "%.2f", std::round(speed * 100) / 100);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // "4.00" is "4." by now; the point ended the loop, so "10.00" keeps the zero of its 10.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s + "x";
}

std::string KeysWaitingText(std::size_t keys) {
  if (keys == 0) return "";
  return ", " + std::to_string(keys) + (keys == 1 ? " key" : " keys") + " waiting";
}

std::vector<std::string> StatusItems(const WindowStatus& status) {
  std::vector<std::string> items;
  if (status.muted) items.push_back("muted");
  if (status.paused) {
    items.push_back((status.pausedByFriend ? "paused by your friend" : "paused") +
                    KeysWaitingText(status.keysWaiting));
  }
  // The tolerance lets a pace off 1 by mere rounding error count as 1.
  if (std::fabs(status.speed - 1) > 1e-9) items.push_back("speed " + SpeedText(status.speed));
  if (status.keyWanted && !status.paused) items.push_back("press a key");
  if (!status.matchNote.empty()) items.push_back(status.matchNote);
  return items;
}

}  // namespace kelvane
