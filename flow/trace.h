// The race trace: one JSON object per line, reals with 9 significant digits so that equal runs
// give equal bytes.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace kelvane {

struct Game;

class TraceWriter {
 public:
  explicit TraceWriter(std::ostream& out) : out_(out) {}

  void Options(Game& g, float seed);
  void Turn(Game& g, int b);  // the state of yacht b at the end of its turn
  void LegStatus(Game& g, int b, float from, float to);
  void MatchEnd(Game& g);

  // Called once each match's end is written and flushed (the race chart is drawn then).
  std::function<void()> afterMatchEnd;

 private:
  // Each line is made whole here and handed to the stream in one write.
  void Text(const char* text, std::size_t size) { line_.append(text, size); }
  template <std::size_t N>
  void Text(const char (&text)[N]) {
    Text(text, N - 1);
  }
  void Real(float v);
  void Whole(int v);
  void EndLine();

  std::ostream& out_;
  std::string line_;
};

}  // namespace kelvane
