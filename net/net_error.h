// A message from the other side that cannot be taken, or a link that cannot go on: the match
// ends with this one line.
#pragma once

#include <stdexcept>

namespace kelvane::net {

class NetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kelvane::net
