#include "rules/mark_rounding.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "model/leg_status.h"
#include "model/race.h"
#include "platform/numbers.h"
#include "rules/course.h"
#include "rules/lead_report.h"
#include "rules/rounding_table.h"

namespace kelvane {

namespace {

using rounding::Action;
using rounding::Row;
using rounding::Side;

bool OnSide(float v, Side side, float line) {
  switch (side) {
    case Side::kAny:
      return true;
    case Side::kLess:
      return v < line;
    case Side::kGreater:
      return v > line;
    case Side::kAtLeast:
      return v >= line;
  }
  return false;
}

// The bearing is asked only once the bow is in the row's quadrant, at the moment of the test.
bool Holds(RaceState& st, const Row& row, CoursePoint bow) {
  if (!OnSide(bow.y, row.ySide, row.y) || !OnSide(bow.x, row.xSide, row.x)) return false;
  if (row.beforeGun && !(st.raceClock < 0)) return false;
  return !row.toPort || MarkBearing(st) >= 0;
}

void Carry(Race& race, Action action) {
  switch (action) {
    case Action::kNone:
      break;
    case Action::kBackBehindLine:
      race.seam.ShowMarkerCount();
      race.seam.SoundMarkTone();
      break;
    case Action::kPrematureStart:
      race.st.Current().turnSense = 0;
      race.seam.PlayTune(RaceTune::kEarlyStart);
      race.seam.ShowMarkerCount();  // now "re-start"
      break;
    case Action::kRecord:
      RecordLegChange(race);
      break;
    case Action::kDrawFinishLine:
      race.seam.ShowFinishLine();
      RecordLegChange(race);
      break;
    case Action::kFinish:
      race.seam.PlayTune(RaceTune::kFinish);
      RecordLegChange(race);
      break;
  }
}

using rounding::kRows;

// The lowest and highest status of the table's rows.
constexpr int StatusBound(bool highest) {
  int bound = kRows[0].legStatus;
  for (const Row& row : kRows) {
    if (highest ? row.legStatus > bound : row.legStatus < bound) bound = row.legStatus;
  }
  return bound;
}
constexpr int kLowestStatus = StatusBound(false);
constexpr int kHighestStatus = StatusBound(true);

// The rows of one status stand together in the table, so each status has one span of rows.
constexpr bool RowsOfAStatusTogether() {
  for (std::size_t i = 1; i < kRows.size(); ++i) {
    if (kRows[i].legStatus == kRows[i - 1].legStatus) continue;
    for (std::size_t j = 0; j < i; ++j)
      if (kRows[j].legStatus == kRows[i].legStatus) return false;
  }
  return true;
}
static_assert(RowsOfAStatusTogether());

struct RowSpan {
  std::size_t first = 0;
  std::size_t last = 0;  // one past the span's last row
};

// The span of rows of every status from the lowest to the highest (empty where none).
constexpr auto kSpans = [] {
  std::array<RowSpan, kHighestStatus - kLowestStatus + 1> spans{};
  for (std::size_t i = kRows.size(); i-- > 0;) {
    RowSpan& span = spans[static_cast<std::size_t>(kRows[i].legStatus - kLowestStatus)];
    if (span.last == 0) span.last = i + 1;
    span.first = i;
  }
  return spans;
}();

// The first row of `status` that holds, or null.
const Row* Transition(RaceState& st, int status, CoursePoint bow) {
  if (status < kLowestStatus || status > kHighestStatus) return nullptr;
  const RowSpan span = kSpans[static_cast<std::size_t>(status - kLowestStatus)];
  for (std::size_t i = span.first; i < span.last; ++i)
    if (Holds(st, kRows[i], bow)) return &kRows[i];
  return nullptr;
}

}  // namespace

void CheckMarkRounding(Race& race) {
  RaceState& st = race.st;
  const int b = st.B();
  // The bow point is taken once; a fall back to an earlier phase is judged from the same point.
  const CoursePoint bow = BowPoint(st.Current());
  // A fall back goes at most from phase 2 to 1 and from 1 to 0, so three looks suffice.
  for (int look = 0; look < 3; ++look) {
    const Row* row = Transition(st, static_cast<int>(RoundNearest(st.Current().legStatus)), bow);
    if (row == nullptr) return;
    SetLegStatus(race, b, static_cast<float>(row->newStatus));
    Carry(race, row->action);
    if (!row->again) return;
  }
}

void RecordLegChange(Race& race) {
  RaceState& st = race.st;
  BoatState& yacht = st.Current();
  const int leg = LegOf(yacht.legStatus);
  yacht.turnSense = 0;
  if (leg >= kFirstLeg && leg <= kFinishedLeg) yacht.markTime[leg] = st.raceClock;
  st.messageRow = 25;  // the lead report's row
  race.seam.MoveBoatMarker();
  st.prevPosX = yacht.posX;
  st.prevPosY = yacht.posY;
  st.prevHeading = yacht.heading;
  race.seam.ShowMarkerCount();
  ShowLeadReport(race);
}

}  // namespace kelvane
