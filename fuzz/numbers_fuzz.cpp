// Numbers: the numeric value of a typed text, the way the machine writes a number, and the
// "#" formats. A value read is finite and within a single; a number written reads back as
// itself to its 7 digits; a formatted number has the width of its format or starts with "%",
// and reads back as the value rounded to the format's places.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/number_format.h"

namespace {

// The value of a formatted number, its "%" and blanks aside.
double FormattedValue(std::string text) {
  if (!text.empty() && text[0] == '%') text.erase(0, 1);
  return kelvane::NumericValue(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kelvane::fuzz::ByteReader in(data, size);
  const uint8_t formatLength = in.Byte() % 24;
  std::string format;
  for (int i = 0; i < formatLength && !in.Empty(); ++i) format += static_cast<char>(in.Byte());
  const std::string text(in.Rest());

  // The numeric value of a typed text.
  const double value = kelvane::NumericValue(text);
  KELVANE_FUZZ_CHECK(std::isfinite(value) && std::fabs(value) <= FLT_MAX, text);
  KELVANE_FUZZ_CHECK(kelvane::NumericValue("  " + text) == value, "leading blanks are skipped");
  KELVANE_FUZZ_CHECK(kelvane::NumericValue(text + ",9") == value, "a comma ends a number");

  // The same bytes as a single: written, then read back.
  float single = 0;
  if (text.size() >= sizeof single) std::memcpy(&single, text.data(), sizeof single);
  if (std::isfinite(single)) {
    const std::string written = kelvane::NumberText(single);
    KELVANE_FUZZ_CHECK(written.size() >= 2 && (written[0] == ' ' || written[0] == '-'), written);
    const double back = kelvane::NumericValue(written);
    KELVANE_FUZZ_CHECK(std::fabs(back - single) <= 1e-6 * std::fabs(single) + 1e-44, written);
  }

  // A format: refused, or the width of the format, or "%" and the whole number.
  std::string formatted;
  try {
    formatted = kelvane::FormatNumber(format, value);
  } catch (const kelvane::PlatformError&) {
    return 0;
  }
  KELVANE_FUZZ_CHECK(formatted[0] == '%' || formatted.size() == format.size(),
                     format + " -> " + formatted);
  const std::size_t point = format.find('.');
  const int places = point == std::string::npos ? 0 : static_cast<int>(format.size() - point - 1);
  if (places <= 30) {
    const double slack = 0.5 * std::pow(10.0, -places) + 2e-6 * std::fabs(value) + 1e-37;
    KELVANE_FUZZ_CHECK(std::fabs(FormattedValue(formatted) - value) <= slack,
                       format + " of " + text + " -> " + formatted);
  }
  return 0;
}
