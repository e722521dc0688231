#include <gtest/gtest.h>
#include <sstream>
#include "chart/race_summary.h"
TEST(Chart, Placeholder) { SUCCEED(); }
