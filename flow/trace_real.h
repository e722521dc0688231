// The trace's reals: a float written as printf's "%.9g" writes it (nine significant digits,
// trailing zeros dropped), but without the cost of printf. A zero of either sign is written 0
// and a value that is not finite null, so that equal states give equal bytes.
#pragma once

#include <cstddef>

namespace kelvane {

// Room enough for any real the trace writes ("-1.17549435e-38" is the longest).
inline constexpr std::size_t kTraceRealMax = 24;

// Writes v at out (at least kTraceRealMax chars of room); returns the end of what it wrote.
char* WriteTraceReal(char* out, float v);

}  // namespace kelvane
