// How the old machine writes numbers, and reads them back from typed text.
#pragma once

#include <string>

namespace kelvane {

// A blank or "-" before the digits; at most 7 significant digits, no trailing zeros, no 0
// before the point (" 25000", " 12.5", " .5", "-.25"); large and tiny values in E notation
// (" 1E+07", " 1.5E-08").
std::string NumberText(float v);

// The "#" format language: each "#" a digit position, "." the point, a leading "+" a sign that
// is always shown (standing right before the first digit). Rounded to the places given and
// right-aligned; a digit position before the point shows at least a 0. A value too wide for
// the format is written whole after a "%".
//   "+##.#": 0 -> " +0.0", 5.25 -> " +5.3", 12.34 -> "+12.3"; "##.#": 17.26 -> "17.3";
//   "#": 5 -> "5".
std::string FormatNumber(const std::string& format, double v);

// The numeric value of a typed text: leading blanks skipped, then the longest leading part that
// forms a number (optional sign, digits, optional point and digits, optional exponent); 0 when
// the text does not begin with a number. A value beyond the range of a single is taken as the
// largest single of its sign.
double NumericValue(const std::string& text);

// True when all of `text` is the number NumericValue reads (leading blanks allowed): nothing
// before it or after it that the reading would skip or stop at.
bool IsNumberWrittenOut(const std::string& text);

}  // namespace kelvane
