// The race trace: one JSON object per line, reals with 9 significant digits so that equal runs
// give equal bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>

#include "flow/trace_real.h"
#include "screen/race_log.h"

namespace kelvane {

struct Game;

class TraceWriter final : public RaceLog {
 public:
  explicit TraceWriter(std::ostream& out) : out_(out) {}
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  void Options(Game& g, float seed) override;
  void Turn(Game& g, int b) override;  // the state of yacht b at the end of its turn
  void LegStatus(Game& g, int b, float from, float to) override;
  void MatchEnd(Game& g) override;

  // Called once each match's end is written and flushed (the race chart is drawn then).
  std::function<void()> afterMatchEnd;

 private:
  // Each line is made whole here, its fields written straight into it, and handed to the
  // stream in one write.
  void Text(const char* text, std::size_t size) {
    std::memcpy(end_, text, size);
    end_ += size;
  }
  template <std::size_t N>
  void Text(const char (&text)[N]) {
    Text(text, N - 1);
  }
  void Real(float v);
  void Whole(int v);
  void EndLine();

  // Room for the longest line with room to spare: a yacht's turn, under 420 chars.
  static constexpr std::size_t kLineMax = 1024;

  // The texts of reals written lately, found by their bits: a yacht's heading, sails and rudder
  // and the wind often stay as they were from one line to the next.
  struct KeptReal {
    std::uint32_t bits = 0;  // 0.0f, written 0
    std::size_t size = 1;
    char text[kTraceRealMax] = {'0'};
  };
  static constexpr int kKeptBits = 7;

  std::ostream& out_;
  char line_[kLineMax] = {};
  char* end_ = line_;
  KeptReal kept_[1 << kKeptBits];
};

}  // namespace kelvane
