/*
 * Turns the browser's names for keys into the game's key texts, or into actions on a replay. A
 * name of one byte is taken as a character; a longer one is looked up in a table built on first
 * use. The page's list of names comes from that same table, so the two cannot drift apart.
 */
#include "backends/web/web_keys.h"

#include <array>
#include <functional>
#include <utility>

#include "platform/keyboard.h"

namespace kelvane {

namespace {

using KeyMaker = std::function<std::string()>;

const std::vector<std::pair<std::string, KeyMaker>>& NamedKeys() {
  static const std::vector<std::pair<std::string, KeyMaker>> table = [] {
    std::vector<std::pair<std::string, KeyMaker>> t = {
        {"Enter", [] { return keys::kEnter; }},
        {"Escape", [] { return keys::kEscape; }},
        {"Backspace", [] { return keys::kBackspace; }},
        {"Tab", [] { return keys::kTab; }},
        {"ArrowUp", keys::Up},
        {"ArrowDown", keys::Down},
        {"ArrowLeft", keys::Left},
        {"ArrowRight", keys::Right},
        {"Home", keys::Home},
        {"End", keys::End},
        {"PageUp", keys::PageUp},
        {"PageDown", keys::PageDown},
        {"Insert", keys::Insert},
        {"Delete", keys::Delete},
    };
    for (int n = 1; n <= 10; ++n) {
      std::string name = "F";
      name += std::to_string(n);
      // `n` is captured by value, as the maker is called long after the loop has ended.
      t.emplace_back(name, [n] { return keys::Function(n); });
    }
    return t;
  }();
  return table;
}

}  // namespace

std::string KeyOfBrowserKey(std::string_view key, bool ctrl, bool alt) {
  // The size is in bytes: é is two in UTF-8, so it skips this branch, matches no name and gives
  // "".
  if (key.size() == 1) {
    const char c = key[0];
    if (c < 32 || c > 126) return "";
    if (ctrl && !alt) {
      // Raised to upper case first, so Ctrl gives the same code with Shift or without: 'c' - 'a' +
      // 'A' is 'C'.
      if (c >= 'a' && c <= 'z') return keys::Ctrl(static_cast<char>(c - 'a' + 'A'));
      if (c >= 'A' && c <= 'Z') return keys::Ctrl(c);
      return "";
    }
    return std::string(1, c);
  }
  for (const auto& [name, make] : NamedKeys()) {
    if (key == name) return make();
  }
  return "";
}

ReplayAction ReplayActionOfBrowserKey(std::string_view key) {
  if (key == " ") return ReplayAction::kTogglePause;
  if (key == "ArrowRight") return ReplayAction::kStep;
  if (key == "+") return ReplayAction::kFaster;
  if (key == "-") return ReplayAction::kSlower;
  if (key == "Escape") return ReplayAction::kQuit;
  return ReplayAction::kNone;
}

std::vector<std::string> BrowserKeyNames() {
  std::vector<std::string> names;
  for (const auto& entry : NamedKeys()) names.push_back(entry.first);
  return names;
}

}  // namespace kelvane
