// The keyboard buffer of the virtual PC and the key texts of the old machine.
#pragma once

#include <cstddef>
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

// Keys packed one after another in a string, so that many keys take little more room than
// their characters: a key of one character other than code 0 is that character; a two-character
// key of code 0 and a scan code other than 0 (every extended key) is those two; any other key
// is code 0, code 0, its length in 7-bit groups (the last one below 128) and its characters.
void Pack(std::string& packed, const std::string& key);
// The key packed at `at` in `packed`; `at` moves on past it.
std::string Unpack(std::string_view packed, std::size_t& at);
}  // namespace keys

// The keys typed and not yet read, oldest first, packed (keys::Pack) so that a script typing
// millions at once holds them in a few bytes each.
class KeyBuffer {
 public:
  void Push(const std::string& key) {
    keys::Pack(packed_, key);
    ++count_;
  }
  // The oldest key, or "" when none is waiting.
  std::string Pop();
  bool Empty() const { return count_ == 0; }
  std::size_t Size() const { return count_; }
  void Clear() {
    packed_.clear();
    front_ = 0;
    count_ = 0;
  }

 private:
  std::string packed_;
  std::size_t front_ = 0;  // where the oldest key is packed
  std::size_t count_ = 0;
};

}  // namespace kelvane
