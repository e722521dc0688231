// Places the labels of the chart near their points where they cover no label placed before.
//
// The boxes taken are kept in a grid of small cells over the box the labels stay within, each
// cell with the boxes that reach into it, so that a place is tested against the few boxes near
// it rather than against every box before it: a chart of 160,000 passes with a leg change each
// (320,000 labels asked for, most of them with no room left) is laid out in about a second,
// where testing every label against every label before it took minutes for a tenth of that.
// A cell that a box covers whole takes no more boxes: any place that reaches into it is taken.
// A cell crowded with more boxes than it can be tested against quickly (marks of many early
// starts on top of each other) counts as taken too: a label is only ever kept away from it.
// No chart of a race sailed to its end comes near that many boxes in a cell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_layout.h"

namespace kelvane::chart {

class LabelPlacer {
 public:
  // The box a label must stay within.
  struct Bounds {
    double left, top, right, bottom;
  };
  LabelPlacer(const TextMeasure& measure, Bounds bounds);

  // Keeps the box at (x, y), `w` wide and `h` high, free of labels.
  void Reserve(double x, double y, double w, double h);
  // Where `text` is written near (x, y), the left end of its baseline: the first free place
  // round the point, further out when crowded, and its box reserved; nothing when there is no
  // free place near the point.
  std::optional<Point> Place(double x, double y, const std::string& text, double size, bool bold);

  double Width(const std::string& text, double size, bool bold) const {
    return measure_.Width(text, size, bold);
  }

 private:
  struct Box {
    double x, y, w, h;
  };
  // A cell of the grid: covered (taken whole), or the boxes that reach into it.
  struct Cell {
    bool covered = false;
    std::vector<std::uint32_t> boxes;  // indexes into boxes_
  };
  // The first and last cell a stretch reaches, along one side of the grid.
  struct Span {
    long first, last;
  };

  bool Free(double x, double y, double w, double h) const;
  bool AnyCovered(long row, long firstColumn, long lastColumn) const;
  void Cover(long column, long row);
  static Span Cells(double from, double to, double origin, long count);
  Cell& At(long column, long row) {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }
  const Cell& At(long column, long row) const {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }

  // A label that found no place, by its point and size: it finds none again, since places
  // are only ever taken. The latest are kept, a few hundred, each in a slot chosen by its
  // point and size (many labels of a crowded page are asked for at the same few points).
  struct Unplaced {
    double x, y, w, h;
    bool kept;
  };
  static constexpr std::size_t kUnplacedKept = 256;
  static std::size_t SlotOf(double x, double y, double w, double h);

  const TextMeasure& measure_;
  Bounds bounds_;
  long columns_ = 0;
  long rows_ = 0;
  std::vector<Box> boxes_;
  std::vector<Cell> cells_;
  // The covered cells again, a bit each, a row of the grid in words of 64 bits: most places
  // tried on a crowded page are refused by a word or two of these.
  long wordsPerRow_ = 0;
  std::vector<std::uint64_t> coveredBits_;
  std::array<Unplaced, kUnplacedKept> unplaced_{};
};

}  // namespace kelvane::chart
