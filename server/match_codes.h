// The codes of the matches a server holds: drawn from the system's random source, and never
// the code of a match that lives.
#pragma once

#include <string>
#include <unordered_set>

namespace kelvane::server {

// 12 letters of the codes' alphabet from getrandom(2), written "ABCD-EFGH-JKLM". The random
// source failing is a std::runtime_error.
std::string DrawCode();

class CodeBook {
 public:
  // A code that no live match has, kept until Release.
  std::string Take();
  void Release(const std::string& code) { live_.erase(code); }
  std::size_t Live() const { return live_.size(); }

 private:
  std::unordered_set<std::string> live_;
};

}  // namespace kelvane::server
