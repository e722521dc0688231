// The program's last line of defence: whatever a run throws ends it with one line and status 1.
#include "app/last_resort.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvane {
namespace {

TEST(LastResort, AnythingThrownEndsWithOneLineAndStatusOne) {
  struct Case {
    std::string name;
    // Held as a function so that the throw happens inside RunToAnEnd and not while the table is
    // built.
    std::function<int()> run;
    int status;
    std::string errStart;  // what standard error starts with: one line at most
  };
  const std::vector<Case> cases = {
      {"a status", [] { return 3; }, 3, ""},
      {"out of memory", []() -> int { throw std::bad_alloc(); }, 1, "kelvane: out of memory\n"},
      {"a fault", []() -> int { throw std::logic_error("no course"); }, 1,
       "kelvane: internal error: no course\n"},
      {"a file system error",
       []() -> int {
         // The text after the last colon comes from the standard library and differs between
         // platforms, so only the start of this line is fixed.
         throw std::filesystem::filesystem_error("temp_directory_path",
                                                 std::make_error_code(std::errc::not_a_directory));
       },
       1, "kelvane: internal error: filesystem error: temp_directory_path: "},
      {"control characters", []() -> int { throw std::runtime_error("a\nb\x1b[2J"); }, 1,
       "kelvane: internal error: a\\x0ab\\x1b[2J\n"},
      {"not an exception", []() -> int { throw 42; }, 1, "kelvane: internal error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunToAnEnd(c.run), c.status);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only there, which makes this a test for a
    // prefix.
    EXPECT_EQ(err.rfind(c.errStart, 0), 0u) << err;
    if (c.errStart.empty()) {
      EXPECT_EQ(err, "");
    } else {
      // The first line break must also be the last character. The "a\nb" case depends on it: a
      // break inside the message has to come out as \x0a, or the output would be two lines.
      EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    }
  }
}

}  // namespace
}  // namespace kelvane
