#include "server/match_codes.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

#include "net/match_code.h"

namespace kelvane::server {

namespace {

// Random bytes, every one of them from the system's source.
void FillRandom(unsigned char* bytes, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = getrandom(bytes + got, count - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("the system's random source failed");
    got += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::string DrawCode() {
  const std::size_t letters = net::kCodeAlphabet.size();
  // Bytes past the last whole round of the alphabet would favour its first letters.
  const unsigned limit = 256 - 256 % letters;
  std::string code;
  unsigned char bytes[32];
  while (code.size() < net::kCodeLetters) {
    FillRandom(bytes, sizeof bytes);
    for (unsigned char b : bytes) {
      if (b >= limit || code.size() == net::kCodeLetters) continue;
      code.push_back(net::kCodeAlphabet[b % letters]);
    }
  }
  return net::CodeText(code);
}

std::string CodeBook::Take() {
  for (;;) {
    std::string code = DrawCode();
    if (live_.insert(code).second) return code;
  }
}

}  // namespace kelvane::server
