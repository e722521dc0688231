// Forced into every source of the virtual PC and the game: their sines, cosines, tangents,
// arctangents, powers, exponentials and logarithms are the virtual PC's own
// (platform/elementary.h), never the host's, whose last bits differ from one maths
// library to another. The standard headers these sources use are included first, so that their
// own uses stay legal.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#pragma GCC poison sin cos tan asin acos atan atan2 sinh cosh tanh asinh acosh atanh
#pragma GCC poison exp exp2 expm1 log log2 log10 log1p pow hypot cbrt erf erfc tgamma lgamma
#pragma GCC poison sinf cosf tanf asinf acosf atanf atan2f expf exp2f logf log2f log10f powf
#pragma GCC poison hypotf cbrtf sincos sincosf
