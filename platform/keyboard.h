// The keyboard buffer of the virtual PC and the key texts of the old machine.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// Key texts: printable keys are themselves; these are the others.
namespace keys {
inline const std::string kEnter = "\r";
inline const std::string kEscape = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
std::string Ctrl(char letter);       // Ctrl+A .. Ctrl+Z: codes 1 .. 26
std::string Extended(int scanCode);  // two characters: code 0, then the scan code
std::string Function(int n);         // F1 .. F10 (scan codes 59 .. 68)
std::string Up();
std::string Down();
std::string Left();
std::string Right();
std::string Home();
std::string End();
std::string PageUp();
std::string PageDown();
std::string Insert();
std::string Delete();
// The key of a script name without braces: "Enter", "Esc", "Bksp", "Tab", "Ctrl-A".."Ctrl-Z",
// "F1".."F10", "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del".
std::optional<std::string> FromName(std::string_view name);
}  // namespace keys

class KeyBuffer {
 public:
  void Push(const std::string& key) { keys_.push_back(key); }
  // The oldest key, or "" when none is waiting.
  std::string Pop();
  bool Empty() const { return keys_.empty(); }
  std::size_t Size() const { return keys_.size(); }
  void Clear() { keys_.clear(); }

 private:
  std::deque<std::string> keys_;
};

}  // namespace kelvane
