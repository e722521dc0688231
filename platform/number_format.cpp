// Numbers as the old machine writes and reads them. Every value is taken as a single: it is
// first brought to its 7 significant decimal digits, and all rounding after that is done on
// those decimal digits, halves away from zero, so 0.35 rounds to 0.4 as it reads.
#include "platform/number_format.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <version>
#if defined(__cpp_lib_to_chars)
#include <charconv>  // floating-point to_chars
#endif

#include "platform/platform_error.h"

namespace kelvane {

namespace {

constexpr int kSignificantDigits = 7;

// A value as decimal digits: value = 0.digits x 10^pointPos, with `digits` free of leading
// zeros ("" for zero). pointPos is the count of digits before the point and may be negative or
// larger than the digit count.
struct Decimal {
  bool negative = false;
  std::string digits;
  int pointPos = 0;
};

// Whether |v| is exactly digits x 10^exponent, for a whole number `digits` of at most 8 digits
// that ends in 5. Such a value is a dyadic fraction only when it has few enough fives, so the
// question is settled in exact integer and power-of-two arithmetic.
bool IsExactly(double v, long long digits, int exponent) {
  constexpr long long kMantissaLimit = 1LL << 53;
  if (exponent >= 0) {
    // digits x 5^e x 2^e: exact only while digits x 5^e fits a double's mantissa.
    long long odd = digits;
    for (int i = 0; i < exponent; ++i) {
      if (odd > kMantissaLimit / 5) return false;
      odd *= 5;
    }
    return odd < kMantissaLimit && std::fabs(v) == std::ldexp(static_cast<double>(odd), exponent);
  }
  // digits / (5^k x 2^k): exact only when 5^k divides the digits.
  long long rest = digits;
  for (int i = 0; i < -exponent; ++i) {
    if (rest % 5 != 0) return false;
    rest /= 5;
  }
  return std::fabs(v) == std::ldexp(static_cast<double>(rest), exponent);
}

__extension__ typedef unsigned __int128 Wide;

// The seven significant digits of a > 0, rounded halves away from zero, worked out exactly in
// whole numbers: a = m 2^e, so a 10^p = m 10^p / 2^-e. Only for a from 1E-5 to below 1E7,
// where that quotient fits; false for any other value.
bool SevenDigits(double a, uint32_t& digits, int& exponent) {
  if (!(a >= 1e-5 && a < 1e7)) return false;
  // a = m 2^(binary - 53) with m of 53 bits, read straight from the bits of a (always a
  // normal double here): a lies in [2^(binary - 1), 2^binary).
  uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);  // (std::bit_cast is missing from some builds' libraries)
  const int binary = static_cast<int>(bits >> 52) - 1022;
  const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int shift = 53 - binary;  // a = m / 2^shift, shift from 29 to 69
  static constexpr uint64_t kTen[] = {
      1,        10,        100,        1000,        10000,        100000,       1000000,
      10000000, 100000000, 1000000000, 10000000000, 100000000000, 1000000000000};
  // The first guess at the decimal exponent may be one out either way; the whole part of
  // a 10^(6 - e) must have seven digits.
  // Its decimal exponent is about (binary - 1) log 2: 78913 / 2^18 is log 2 closely enough
  // that the floor is the same for every binary exponent here.
  int e = ((binary - 1) * 78913) >> 18;
  for (int tries = 0; tries < 3; ++tries) {
    const int p = 6 - e;
    if (p < 0 || p > 12) return false;
    const Wide scaled = static_cast<Wide>(m) * kTen[p];
    const Wide whole = scaled >> shift;
    if (whole < kTen[6]) {
      --e;
      continue;
    }
    if (whole >= kTen[7]) {
      ++e;
      continue;
    }
    const Wide rest = scaled - (whole << shift);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    uint64_t q = static_cast<uint64_t>(whole);
    if (rest >= half) ++q;
    if (q == kTen[7]) {
      q = kTen[6];
      ++e;
    }
    digits = static_cast<uint32_t>(q);
    exponent = e;
    return true;
  }
  return false;
}

// |v| correctly rounded to `places` digits after the first, as "d.ddde+XX" (in `buffer`);
// `exponent` is the XX. A C++ library without floating-point to_chars (the web build's)
// prints it instead, to the same digits.
std::string_view Scientific(double v, int places, char (&buffer)[40], int& exponent) {
#if defined(__cpp_lib_to_chars)
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v),
                                                     std::chars_format::scientific, places);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
#else
  const int length = std::snprintf(buffer, sizeof buffer, "%.*e", places, std::fabs(v));
  const std::string_view text(buffer, static_cast<std::size_t>(length));
#endif
  const std::size_t e = text.find('e');
  exponent = 0;
  for (std::size_t i = e + 2; i < text.size(); ++i) exponent = 10 * exponent + (text[i] - '0');
  if (text[e + 1] == '-') exponent = -exponent;
  return text.substr(0, e);
}

// The value rounded to 7 significant digits, halves away from zero, trailing zeros dropped.
Decimal ToDecimal(double v) {
  Decimal d;
  if (std::isnan(v)) v = 0;
  if (std::isinf(v)) v = v > 0 ? FLT_MAX : -FLT_MAX;
  if (v == 0) return d;
  d.negative = v < 0;
  uint32_t seven = 0;
  int tens = 0;
  if (SevenDigits(std::fabs(v), seven, tens)) {
    char text[7];
    for (int i = 6; i >= 0; --i, seven /= 10) text[i] = static_cast<char>('0' + seven % 10);
    d.digits.assign(text, 7);
    d.pointPos = tens + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
  }
  char buffer[40];
  // Correct rounding takes an exact half to even; a value that is exactly the 7 digits and a
  // half of the next is rounded away from zero here instead.
  int exponent = 0;
  const std::string_view text = Scientific(v, kSignificantDigits, buffer, exponent);
  // "d.ddddddd": one digit more than is kept
  const std::string eight = std::string(text.substr(0, 1)).append(text.substr(2));
  bool halfUp = false;
  if (eight.back() == '5') {
    halfUp = IsExactly(v, std::atoll(eight.c_str()), exponent - kSignificantDigits);
  }
  if (halfUp) {
    d.digits = eight.substr(0, kSignificantDigits);
    d.pointPos = exponent + 1;
    int i = kSignificantDigits - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i--)] = '0';
    }
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      d.digits.pop_back();
      ++d.pointPos;
    }
  } else {
    int rounded = 0;
    const std::string_view six = Scientific(v, kSignificantDigits - 1, buffer, rounded);
    d.digits = std::string(six.substr(0, 1)).append(six.substr(2));  // "d.dddddd"
    d.pointPos = rounded + 1;
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Rounds `d` to `places` digits after the point, halves away from zero.
void RoundToPlaces(Decimal& d, int places) {
  const int keep = d.pointPos + places;
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.pointPos;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.pointPos = 0;
}

// Digit `i` counted from the first digit before the point at pointPos - 1 down; 0 outside.
char DigitAt(const Decimal& d, int i) {
  return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
}

std::string IntegerDigits(const Decimal& d) {
  std::string s;
  for (int i = 0; i < d.pointPos; ++i) s += DigitAt(d, i);
  return s;
}

std::string FractionDigits(const Decimal& d, int places) {
  std::string s;
  for (int i = 0; i < places; ++i) s += DigitAt(d, d.pointPos + i);
  return s;
}

// Mantissa and exponent form: "1E+07", "1.5E-08", "3.402823E+38".
std::string ExponentForm(const Decimal& d) {
  std::string s(1, d.digits[0]);
  if (d.digits.size() > 1) s.append(1, '.').append(d.digits, 1);
  const int exponent = d.pointPos - 1;
  s += 'E';
  s += exponent < 0 ? '-' : '+';
  const int size = std::abs(exponent);
  if (size < 10) s += '0';
  return s + std::to_string(size);
}

}  // namespace

// Plain digits are used while they fit in 7 places: whole numbers below 1E7, and fractions
// whose leading zeros and digits after the point come to at most 7 (.0000001 is written so,
// .00000015 becomes 1.5E-07). Everything else is written in E notation.
std::string NumberText(float v) {
  // A whole number of at most seven digits (the race clock's, a count) is its digits as they
  // stand: written straight out, the same text as through the decimal digits below.
  if (std::fabs(v) < 1e7f && v == std::trunc(v)) {
    char text[9];
    char* at = text + sizeof text;
    auto n = static_cast<uint32_t>(std::fabs(v));
    do {
      *--at = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    *--at = v < 0 ? '-' : ' ';
    return std::string(at, static_cast<std::size_t>(text + sizeof text - at));
  }
  const Decimal d = ToDecimal(v);
  if (d.digits.empty()) return " 0";
  const std::string sign = d.negative ? "-" : " ";
  const int count = static_cast<int>(d.digits.size());
  const int placesAfterPoint = count - d.pointPos;
  if (d.pointPos > kSignificantDigits || placesAfterPoint > kSignificantDigits) {
    return sign + ExponentForm(d);
  }
  if (placesAfterPoint <= 0) return sign + IntegerDigits(d);
  return sign + IntegerDigits(d) + "." + FractionDigits(d, placesAfterPoint);
}

namespace {

// |v| rounded to `places` digits after the point, halves away from zero, as a whole count of
// 10^-places: the same rounding as ToDecimal and RoundToPlaces, worked on the seven digits
// as one whole number. Only where those digits can be had so (see SevenDigits) and the count
// fits; false for any other value.
bool RoundedUnits(double v, int places, uint64_t& units) {
  static constexpr uint64_t kTen[] = {
      1,        10,        100,        1000,        10000,        100000,       1000000,
      10000000, 100000000, 1000000000, 10000000000, 100000000000, 1000000000000};
  if (places > 11) return false;
  uint32_t seven = 0;
  int tens = 0;
  if (!SevenDigits(std::fabs(v), seven, tens)) return false;
  // value = seven x 10^(tens - 6); `keep` of its digits stand before the rounding place.
  const int keep = tens + 1 + places;
  if (keep >= kSignificantDigits) {
    units = seven * kTen[keep - kSignificantDigits];
  } else if (keep < 0) {
    units = 0;
  } else {
    const uint64_t drop = kTen[kSignificantDigits - keep];
    units = seven / drop;
    if (seven % drop >= drop / 2) ++units;
  }
  return true;
}

// Writes the digits of n > 0 to end just before `end`; returns where they begin.
char* WriteDigits(uint64_t n, char* end) {
  do {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return end;
}

}  // namespace

// A format is an optional "+", digit positions "#", and optionally "." and more positions.
// Without "+" a negative value spends one digit position on its "-". The sign of a value that
// rounds to zero is dropped. A value too wide for its positions is written with every digit it
// needs, the format's places after the point kept, after a "%": "##.#" makes 123.45 "%123.5".
std::string FormatNumber(const std::string& format, double v) {
  std::size_t i = 0;
  const bool plus = !format.empty() && format[0] == '+';
  if (plus) ++i;
  int before = 0;
  while (i < format.size() && format[i] == '#') ++before, ++i;
  const bool point = i < format.size() && format[i] == '.';
  int after = 0;
  if (point) {
    ++i;
    while (i < format.size() && format[i] == '#') ++after, ++i;
  }
  if (i != format.size() || before + after == 0) {
    throw IllegalFunctionCall("number format \"" + format + "\"");
  }
  // The sign of a "+" format has a place of its own; a "-" otherwise takes a digit position.
  const int room = before + (plus ? 1 : 0);

  uint64_t units = 0;
  if (RoundedUnits(v, after, units)) {
    // "%", sign, at most 19 digits, point, at most 11 places
    char text[40];
    char* const end = text + sizeof text;
    char* at = end;
    uint64_t whole = units;
    if (point) {
      for (int place = 0; place < after; ++place, whole /= 10) {
        *--at = static_cast<char>('0' + whole % 10);
      }
      *--at = '.';
    }
    char* const tail = at;
    if (whole != 0) {
      at = WriteDigits(whole, at);
    } else if (before > 0) {
      *--at = '0';
    }
    const bool negative = v < 0 && units != 0;
    if (plus || negative) *--at = negative ? '-' : '+';
    const int body = static_cast<int>(tail - at);
    if (body > room) {
      *--at = '%';
      return std::string(at, end);
    }
    std::string out(static_cast<std::size_t>(room - body), ' ');
    return out.append(at, end);
  }

  Decimal d = ToDecimal(v);
  RoundToPlaces(d, after);
  const bool negative = d.negative && !d.digits.empty();
  std::string whole = IntegerDigits(d);
  if (whole.empty() && before > 0) whole.assign(1, '0');
  std::string sign = plus ? (negative ? "-" : "+") : (negative ? "-" : "");
  std::string body = sign + whole;
  std::string tail;
  if (point) tail.append(1, '.').append(FractionDigits(d, after));
  if (static_cast<int>(body.size()) > room) return "%" + body + tail;
  return std::string(room - body.size(), ' ') + body + tail;
}

namespace {

// Where the number that leads `text` begins and ends, by the rules of NumericValue: leading
// blanks skipped; begin == end when the text does not begin with a number.
struct NumberSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

NumberSpan LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t begin = i;
  const auto digitAt = [&](std::size_t k) {
    return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]));
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool anyDigit = false;
  while (digitAt(i)) ++i, anyDigit = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (digitAt(i)) ++i, anyDigit = true;
  }
  if (!anyDigit) return NumberSpan{begin, begin};
  std::size_t end = i;
  // An exponent counts only when it has digits: "1E" is 1.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (digitAt(k)) {
      while (digitAt(k)) ++k;
      end = k;
    }
  }
  return NumberSpan{begin, end};
}

}  // namespace

bool IsNumberWrittenOut(const std::string& text) {
  const NumberSpan span = LeadingNumber(text);
  return span.end > span.begin && span.end == text.size();
}

double NumericValue(const std::string& text) {
  const NumberSpan span = LeadingNumber(text);
  if (span.end == span.begin) return 0;
  const std::size_t begin = span.begin;
  const std::size_t end = span.end;
  const std::string number = text.substr(begin, end - begin);
  double value = std::strtod(number.c_str(), nullptr);
  if (std::isinf(value) || std::fabs(value) > FLT_MAX) value = value < 0 ? -FLT_MAX : FLT_MAX;
  return static_cast<float>(value);
}

}  // namespace kelvane
