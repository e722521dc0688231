// Forced into every game source: game code reaches the host only through the virtual PC, so
// the C library's own randomness, clock, files, console and exit are poisoned here, and its
// elementary functions in maths_guard.h. The standard headers the game uses are included
// first, so their own uses stay legal.
#pragma once

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/maths_guard.h"

#pragma GCC poison rand srand time fopen printf puts exit system
