// Key texts of the old machine and the keyboard buffer.
#include "platform/keyboard.h"

#include <stdexcept>

namespace kelvane {
namespace keys {

namespace {
// Scan codes of the keys that have no character of their own.
constexpr int kScanF1 = 59;
constexpr int kScanHome = 71;
constexpr int kScanUp = 72;
constexpr int kScanPageUp = 73;
constexpr int kScanLeft = 75;
constexpr int kScanRight = 77;
constexpr int kScanEnd = 79;
constexpr int kScanDown = 80;
constexpr int kScanPageDown = 81;
constexpr int kScanInsert = 82;
constexpr int kScanDelete = 83;
}  // namespace

// Folds lower case to upper first, so 'c' and 'C' both give code 3 ('C' - 'A' + 1). Anything
// outside the 26 letters throws.
std::string Ctrl(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') {
    throw std::invalid_argument(std::string("no Ctrl key for ") + letter);
  }
  return std::string(1, static_cast<char>(letter - 'A' + 1));
}

std::string Extended(int scanCode) {
  // The explicit length 1 keeps the zero character; built from a plain literal, the string would
  // end at it and come out empty.
  return std::string("\0", 1) + static_cast<char>(scanCode);
}

std::string Function(int n) {
  if (n < 1 || n > 10) throw std::invalid_argument("no function key F" + std::to_string(n));
  // F1 to F10 have consecutive scan codes, so F10 is 59 + 10 - 1 = 68; the check above keeps n
  // inside that run.
  return Extended(kScanF1 + n - 1);
}

std::string Up() {
  return Extended(kScanUp);
}
std::string Down() {
  return Extended(kScanDown);
}
std::string Left() {
  return Extended(kScanLeft);
}
std::string Right() {
  return Extended(kScanRight);
}
std::string Home() {
  return Extended(kScanHome);
}
std::string End() {
  return Extended(kScanEnd);
}
std::string PageUp() {
  return Extended(kScanPageUp);
}
std::string PageDown() {
  return Extended(kScanPageDown);
}
std::string Insert() {
  return Extended(kScanInsert);
}
std::string Delete() {
  return Extended(kScanDelete);
}

// Names match exactly, case included; an unknown name gives nullopt rather than an exception.
std::optional<std::string> FromName(std::string_view name) {
  if (name == "Enter") return kEnter;
  if (name == "Esc") return kEscape;
  if (name == "Bksp") return kBackspace;
  if (name == "Tab") return kTab;
  if (name == "Up") return Up();
  if (name == "Down") return Down();
  if (name == "Left") return Left();
  if (name == "Right") return Right();
  if (name == "Home") return Home();
  if (name == "End") return End();
  if (name == "PgUp") return PageUp();
  if (name == "PgDn") return PageDown();
  if (name == "Ins") return Insert();
  if (name == "Del") return Delete();
  constexpr std::string_view kCtrl = "Ctrl-";
  if (name.size() == kCtrl.size() + 1 && name.substr(0, kCtrl.size()) == kCtrl) {
    const char letter = name.back();
    // Only capitals get through, so "Ctrl-c" is no name although Ctrl() itself would take the
    // letter, and Ctrl() cannot throw from here.
    if (letter >= 'A' && letter <= 'Z') return Ctrl(letter);
    return std::nullopt;
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    const std::string_view digits = name.substr(1);
    if (digits[0] < '1' || digits[0] > '9') return std::nullopt;  // no "F0", no "F01"
    int n = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    // Two digits can reach 99; "F11" and above fall through to nullopt instead of making Function
    // throw.
    if (n <= 10) return Function(n);
  }
  return std::nullopt;
}

void Pack(std::string& packed, const std::string& key) {
  if (key.size() == 1 && key[0] != '\0') {
    packed += key[0];
    return;
  }
  // A second character of 0 must not take this short form, because two zeros in a row mark the
  // long one.
  if (key.size() == 2 && key[0] == '\0' && key[1] != '\0') {
    packed += key;
    return;
  }
  packed += '\0';
  packed += '\0';
  std::size_t size = key.size();
  // Low groups go first, with the top bit set while more follow: length 300 is written as 172 (128
  // + 44), then 2. An empty key is three zeros.
  while (size >= 128) {
    packed += static_cast<char>(128 | (size & 127));
    size >>= 7;
  }
  packed += static_cast<char>(size);
  packed += key;
}

// `at` must stand on the first character of a packed key inside `packed`; the bounds are not
// checked here.
std::string Unpack(std::string_view packed, std::size_t& at) {
  if (packed[at] != '\0') return std::string(1, packed[at++]);
  if (packed[at + 1] != '\0') {
    std::string key(packed.substr(at, 2));
    at += 2;
    return key;
  }
  at += 2;
  std::size_t size = 0;
  for (int shift = 0;; shift += 7) {
    // Without the unsigned cast, a signed char of 128 or more would turn negative and end the
    // length too early. Bytes 172 and 2 give 44 + (2 << 7) = 300.
    const auto group = static_cast<unsigned char>(packed[at++]);
    size |= static_cast<std::size_t>(group & 127) << shift;
    if (group < 128) break;
  }
  std::string key(packed.substr(at, size));
  at += size;
  return key;
}

}  // namespace keys

std::string KeyBuffer::Pop() {
  if (count_ == 0) return {};
  // Unpack moves front_ past the key and returns a copy, so the clearing or erasing below cannot
  // touch it.
  std::string key = keys::Unpack(packed_, front_);
  if (--count_ == 0) {
    Clear();
  } else if (front_ >= 4096 && front_ * 2 >= packed_.size()) {
    // The keys read make up most of the string: let go of them.
    packed_.erase(0, front_);
    // The oldest waiting key now starts the string; count_ stays, as only keys already read were
    // erased.
    front_ = 0;
  }
  return key;
}

}  // namespace kelvane
