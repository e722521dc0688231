// What the fuzz targets share: a property check that stops the run with a message, a private
// data directory per process, a backend with virtual time and keys from the input, and a
// reader of the input's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/platform_error.h"
#include "platform/virtual_pc.h"

namespace kelvane::fuzz {

// A property that failed: the fuzzer keeps the input that broke it.
#define KELVANE_FUZZ_CHECK(condition, what)                                            \
  do {                                                                                 \
    if (!(condition)) ::kelvane::fuzz::Broken(__FILE__, __LINE__, #condition, (what)); \
  } while (0)

[[noreturn]] inline void Broken(const char* file, int line, const char* condition,
                                const std::string& what) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n  %s\n", file, line, condition, what.c_str());
  std::abort();
}

// A data directory of this process alone, made on first use and removed at exit.
const std::string& PrivateDataDir();
// Writes `bytes` as the file `name` of the private data directory.
void WriteDataFile(const std::string& name, std::string_view bytes);

// Virtual time; keys asked for come from `keys`, and when none is left the run ends with
// ProgramExit{0}, as a headless run does.
class KeyFeedBackend : public Backend {
 public:
  void Attach(VirtualPC& pc) override { pc_ = &pc; }
  double Now() override { return now_; }
  void Sleep(double seconds) override {
    if (seconds > 0) now_ += seconds;
  }
  void Poll() override {}
  void KeyWanted(bool) override {
    if (keys.empty()) throw ProgramExit{0};
    pc_->Keys().Push(keys.front());
    keys.pop_front();
  }

  std::deque<std::string> keys;

 private:
  VirtualPC* pc_ = nullptr;
  double now_ = 0;
};

// Takes the input apart from the front: small numbers, then the rest.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::string_view Rest() {
    const std::string_view rest(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_);
    pos_ = size_;
    return rest;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The input cut at its line ends: one string per line, the last one after the last line end
// (empty when the input ends with one). Targets that run several strings one after another,
// so that state carries over from one to the next, take them from here.
inline std::vector<std::string> SplitLines(std::string_view input) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(input.substr(start));
      return lines;
    }
    lines.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
}

// A key of the old machine from one byte: the printable keys as themselves, and a few
// others (Enter, Backspace, Escape, Tab, Ctrl letters, function and cursor keys).
std::string KeyFromByte(uint8_t b);

}  // namespace kelvane::fuzz
