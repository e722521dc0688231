// A chart that cannot be drawn or written; the message says which file and why.
#pragma once

#include <stdexcept>

namespace kelvane::chart {

class ChartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kelvane::chart
