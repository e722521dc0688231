// The drawing language of the game's glyphs and pictures: pen moves in eight directions,
// moves to points, blind moves, moves that come back, rotation, scale and colour. The pen is
// the graphics screen's last point.
#include <cctype>
#include <string>
#include <vector>

#include "platform/numbers.h"
#include "platform/pixel_coord.h"
#include "platform/virtual_pc.h"

namespace kelvane {
namespace {

struct DrawOp {
  char command = 0;  // U D L R E F G H, M (absolute), m (relative), A, S, C
  long a = 0;
  long b = 0;
  bool blind = false;
  bool comeBack = false;
};

class DrawParser {
 public:
  explicit DrawParser(const std::string& text) : text_(text) {}

  // Reads the whole string into `ops`.
  void Parse(std::vector<DrawOp>& ops) {
    ops.clear();
    bool blind = false, comeBack = false;
    while (SkipBlanks()) {
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
      DrawOp op;
      op.command = c;
      switch (c) {
        case 'B':
          blind = true;
          continue;
        case 'N':
          comeBack = true;
          continue;
        case 'U':
        case 'D':
        case 'L':
        case 'R':
        case 'E':
        case 'F':
        case 'G':
        case 'H':
          op.a = OptionalNumber(1);
          break;
        case 'M': {
          SkipBlanks();
          const bool relative = pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-');
          op.command = relative ? 'm' : 'M';
          op.a = Number();
          if (!SkipBlanks() || text_[pos_] != ',') Fail();
          ++pos_;
          op.b = Number();
          break;
        }
        case 'A':
          op.a = InRange(Number(), 0, 3);
          break;
        case 'S':
          op.a = InRange(Number(), 1, 255);
          break;
        case 'C':
          op.a = InRange(Number(), 0, 1);  // the graphics screen's two colours
          break;
        default:
          Fail();
      }
      const bool movement = c != 'A' && c != 'S' && c != 'C';
      if (movement) {
        op.blind = blind;
        op.comeBack = comeBack;
        blind = comeBack = false;
      }
      ops.push_back(op);
    }
  }

 private:
  // Skips blanks and semicolons; false at the end of the string.
  bool SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';')) ++pos_;
    return pos_ < text_.size();
  }

  long OptionalNumber(long fallback) {
    SkipBlanks();
    if (pos_ >= text_.size()) return fallback;
    const char c = text_[pos_];
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-') return fallback;
    return Number();
  }

  // A whole number with an optional sign.
  long Number() {
    SkipBlanks();
    long sign = 1;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      sign = text_[pos_] == '-' ? -1 : 1;
      ++pos_;
      SkipBlanks();
    }
    if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_]))) Fail();
    long value = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      value = value * 10 + (text_[pos_++] - '0');
      if (value > 32767) Fail();
    }
    return sign * value;
  }

  long InRange(long v, long lo, long hi) {
    if (v < lo || v > hi) Fail();
    return v;
  }

  // The message quotes a long string by its start only: a line, not a page.
  [[noreturn]] void Fail() const {
    constexpr std::size_t kQuoted = 40;
    const std::string shown = text_.size() <= kQuoted ? text_ : text_.substr(0, kQuoted) + "...";
    throw IllegalFunctionCall("drawing string \"" + shown + "\"");
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

// Unit steps on the screen (y down) for the eight direction letters.
struct Step {
  int dx, dy;
};

Step DirectionStep(char c) {
  switch (c) {
    case 'U':
      return {0, -1};
    case 'D':
      return {0, 1};
    case 'L':
      return {-1, 0};
    case 'R':
      return {1, 0};
    case 'E':
      return {1, -1};
    case 'F':
      return {1, 1};
    case 'G':
      return {-1, 1};
    default:
      return {-1, -1};  // 'H'
  }
}

}  // namespace

void VirtualPC::PenMove(double toX, double toY, bool blind, bool returnAfter) {
  const double fromX = lastX_, fromY = lastY_;
  if (!blind) {
    PixelLine(PixelCoord(fromX), PixelCoord(fromY), PixelCoord(toX), PixelCoord(toY), drawColour_);
  }
  lastX_ = returnAfter ? fromX : toX;
  lastY_ = returnAfter ? fromY : toY;
}

void VirtualPC::Draw(const std::string& commands) {
  // The whole string is read first: a malformed one draws nothing. The commands are read into
  // room kept from string to string (the font's glyphs are drawn one string each), which a
  // string does not outlive: drawing one reads no other.
  thread_local std::vector<DrawOp> ops = [] {
    std::vector<DrawOp> room;
    room.reserve(64);
    return room;
  }();
  DrawParser(commands).Parse(ops);
  for (const DrawOp& op : ops) {
    const double unit = drawScale_ / 4.0;
    // Offsets in units, turned by the rotation (each quarter turn counter-clockwise on the
    // screen takes right to up) and scaled.
    auto moveBy = [&](double ux, double uy) {
      for (int i = 0; i < drawAngle_; ++i) {
        const double t = ux;
        ux = uy;
        uy = -t;
      }
      PenMove(lastX_ + ux * unit, lastY_ + uy * unit, op.blind, op.comeBack);
    };
    switch (op.command) {
      case 'A':
        drawAngle_ = static_cast<int>(op.a);
        break;
      case 'S':
        drawScale_ = static_cast<int>(op.a);
        break;
      case 'C':
        drawColour_ = static_cast<int>(op.a);
        break;
      case 'M':
        PenMove(static_cast<double>(op.a), static_cast<double>(op.b), op.blind, op.comeBack);
        break;
      case 'm':
        moveBy(static_cast<double>(op.a), static_cast<double>(op.b));
        break;
      default: {
        const Step s = DirectionStep(op.command);
        moveBy(static_cast<double>(s.dx * op.a), static_cast<double>(s.dy * op.a));
      }
    }
  }
}

}  // namespace kelvane
