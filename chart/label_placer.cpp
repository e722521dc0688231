#include "chart/label_placer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelvane::chart {

namespace {

// A point of room between any two boxes.
constexpr double kRoom = 1;
// The side of a cell of the grid, in points: a power of two, so that a place's cell is worked
// out without rounding.
constexpr double kCellSide = 4;
// The most boxes a cell holds; one more and it counts as covered.
constexpr std::size_t kMostInCell = 32;

}  // namespace

LabelPlacer::LabelPlacer(const TextMeasure& measure, Bounds bounds)
    : measure_(measure), bounds_(bounds) {
  // Far enough to hold the cells a label within the bounds reaches, its room included.
  const auto count = [](double from, double to) {
    const double cells = std::floor((to + kRoom - from) / kCellSide) + 1;
    return cells > 0 && cells < 1e6 ? static_cast<long>(cells) : 0L;
  };
  columns_ = count(bounds.left, bounds.right);
  rows_ = count(bounds.top, bounds.bottom);
  cells_.resize(static_cast<std::size_t>(columns_ * rows_));
  wordsPerRow_ = (columns_ + 63) / 64;
  coveredBits_.resize(static_cast<std::size_t>(wordsPerRow_ * rows_));
}

std::size_t LabelPlacer::SlotOf(double x, double y, double w, double h) {
  std::uint64_t mixed = 0;
  for (const double v : {x, y, w, h}) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    mixed = (mixed ^ bits) * 0x100000001b3ull;
  }
  return static_cast<std::size_t>(mixed >> 56) % kUnplacedKept;
}

void LabelPlacer::Cover(long column, long row) {
  Cell& cell = At(column, row);
  cell.covered = true;
  std::vector<std::uint32_t>().swap(cell.boxes);
  coveredBits_[static_cast<std::size_t>(row * wordsPerRow_ + column / 64)] |= std::uint64_t{1}
                                                                              << (column % 64);
}

bool LabelPlacer::AnyCovered(long row, long firstColumn, long lastColumn) const {
  const std::uint64_t* words = &coveredBits_[static_cast<std::size_t>(row * wordsPerRow_)];
  for (long word = firstColumn / 64; word <= lastColumn / 64; ++word) {
    std::uint64_t bits = words[word];
    if (word == firstColumn / 64) bits &= ~std::uint64_t{0} << (firstColumn % 64);
    if (word == lastColumn / 64) bits &= ~std::uint64_t{0} >> (63 - lastColumn % 64);
    if (bits != 0) return true;
  }
  return false;
}

// The cells from the one holding `from` to the one holding `to` (either may lie off the grid:
// -1 before it, `count` past it). A place further along never lies in an earlier cell, which
// is all that the test of a box needs of the grid: two boxes that overlap share a cell.
LabelPlacer::Span LabelPlacer::Cells(double from, double to, double origin, long count) {
  const auto cell = [&](double v) {
    const double c = std::floor((v - origin) * (1 / kCellSide));
    if (!(c >= 0)) return -1L;
    return c < static_cast<double>(count) ? static_cast<long>(c) : count;
  };
  return {cell(from), cell(to)};
}

void LabelPlacer::Reserve(double x, double y, double w, double h) {
  // A box where the race had no place overlaps nothing.
  const double right = x + w + kRoom;
  const double bottom = y + h + kRoom;
  if (std::isnan(x) || std::isnan(y) || std::isnan(right) || std::isnan(bottom)) return;
  const auto index = static_cast<std::uint32_t>(boxes_.size());
  boxes_.push_back({x, y, w, h});
  const Span across = Cells(x, right, bounds_.left, columns_);
  const Span down = Cells(y, bottom, bounds_.top, rows_);
  for (long row = std::max(0L, down.first); row <= std::min(rows_ - 1, down.last); ++row) {
    for (long column = std::max(0L, across.first); column <= std::min(columns_ - 1, across.last);
         ++column) {
      Cell& cell = At(column, row);
      if (cell.covered) continue;
      // A cell the box reaches past on every side: any place that reaches into it overlaps
      // the box.
      const bool inside =
          across.first < column && column < across.last && down.first < row && row < down.last;
      if (inside || cell.boxes.size() == kMostInCell) {
        Cover(column, row);
      } else {
        cell.boxes.push_back(index);
      }
    }
  }
}

std::optional<Point> LabelPlacer::Place(double x, double y, const std::string& text, double size,
                                        bool bold) {
  const double w = Width(text, size, bold);
  const double h = size;
  Unplaced& before = unplaced_[SlotOf(x, y, w, h)];
  if (before.kept && before.x == x && before.y == y && before.w == w && before.h == h) {
    return std::nullopt;
  }
  const double dx[] = {1, 1, -1, -1, 0, 0, 1, -1};
  const double dy[] = {-1, 1, -1, 1, -1, 1, 0, 0};
  for (double reach = 7; reach < 60; reach += 7) {
    for (int k = 0; k < 8; ++k) {
      double left = x + dx[k] * reach;
      if (dx[k] < 0) left -= w;
      if (dx[k] == 0) left -= w / 2;
      double top = y + dy[k] * reach;
      if (dy[k] < 0) top -= h;
      if (dy[k] == 0) top -= h / 2;
      if (Free(left, top, w, h)) {
        Reserve(left, top, w, h);
        return Point{left, top + h * 0.85};
      }
    }
  }
  before = {x, y, w, h, true};
  return std::nullopt;
}

bool LabelPlacer::Free(double x, double y, double w, double h) const {
  if (x < bounds_.left || x + w > bounds_.right || y < bounds_.top || y + h > bounds_.bottom) {
    return false;
  }
  // A place that is not a number overlaps nothing.
  if (std::isnan(x) || std::isnan(y)) return true;
  const double right = x + w + kRoom;
  const double bottom = y + h + kRoom;
  const Span across = Cells(x, right, bounds_.left, columns_);
  const Span down = Cells(y, bottom, bounds_.top, rows_);
  const long firstRow = std::max(0L, down.first);
  const long lastRow = std::min(rows_ - 1, down.last);
  const long firstColumn = std::max(0L, across.first);
  const long lastColumn = std::min(columns_ - 1, across.last);
  if (firstColumn > lastColumn) return true;
  for (long row = firstRow; row <= lastRow; ++row) {
    if (AnyCovered(row, firstColumn, lastColumn)) return false;
  }
  for (long row = firstRow; row <= lastRow; ++row) {
    for (long column = firstColumn; column <= lastColumn; ++column) {
      for (const std::uint32_t i : At(column, row).boxes) {
        const Box& b = boxes_[i];
        if (x < b.x + b.w + kRoom && b.x < right && y < b.y + b.h + kRoom && b.y < bottom) {
          return false;
        }
      }
    }
  }
  return true;
}

}  // namespace kelvane::chart
