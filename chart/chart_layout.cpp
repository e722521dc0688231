#include "chart/chart_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "chart/label_placer.h"
#include "model/course_layout.h"

namespace kelvane::chart {

namespace {

// The page, in points (pixels for PNG).
constexpr double kPageWidth = kChartWidth;
constexpr double kPageHeight = kChartHeight;
// The course as drawn: course x 0..520 (the boundary ends at 499), y 0..400, to scale.
constexpr double kCourseLeft = 34;
constexpr double kCourseTop = 66;
// The 520 wide course takes 832 points, which leaves 34 on the right of the 900 wide page as on
// the left. A larger scale eats into that margin and pushes the strips below further down.
constexpr double kScale = 1.6;
constexpr double kCourseWidth = 520;
constexpr double kCourseHeight = 400;
// The course ends at 66 + 400 * 1.6 = 706, so the wind begins at 714 and the table at 770. The
// table's last baseline falls at 770 + 12 + 7 * 17 = 901, within the 930 of the page.
constexpr double kWindTop = kCourseTop + kCourseHeight * kScale + 8;
constexpr double kTableTop = kWindTop + 56;

constexpr Rgb kBlack{0, 0, 0};
// Boat 1 solid blue, boat 2 dashed red: told apart in black and white by the dashes too.
constexpr std::array<Rgb, 2> kBoatColour{{{0.05, 0.25, 0.75}, {0.80, 0.12, 0.08}}};

double PageX(double x) {
  return kCourseLeft + x * kScale;
}
// Course y grows to the south as page y grows downwards, so the axis is not flipped.
double PageY(double y) {
  return kCourseTop + y * kScale;
}

// `b` counts the boats from 0 here and in the drawing methods, while the summary's winner and
// incident boat count from 1.
Rgb BoatColour(int b) {
  return kBoatColour[static_cast<std::size_t>(b)];
}

Drawing Stroke(Rgb colour, double width, std::vector<double> dashes = {}, double offset = 0) {
  Drawing d;
  d.colour = colour;
  d.lineWidth = width;
  d.dashes = std::move(dashes);
  d.dashOffset = offset;
  return d;
}

Drawing Fill(Rgb colour) {
  Drawing d;
  d.colour = colour;
  d.filled = true;
  return d;
}

// `dashedSoFar`: how far along the line its dashes begin, for a line drawn in pieces.
Drawing BoatLine(int b, double dashedSoFar = 0) {
  if (b == 0) return Stroke(BoatColour(b), 1.6);
  return Stroke(BoatColour(b), 1.6, {7.0, 4.0}, dashedSoFar);
}

Polyline Line(Point from, Point to) {
  return Polyline{{from, to}, false};
}

Rectangle CourseRectangle(const CourseBox& box) {
  return {PageX(box.west), PageY(box.north), (box.east - box.west) * kScale,
          (box.south - box.north) * kScale};
}

// Lays out the chart item by item, with the labels placed where they cover no other.
class Page {
 public:
  // Labels are held between y 52 and 714, which keeps them out of the title lines above and the
  // wind below. `race` and `measure` are kept by reference and must outlive the page.
  Page(const RaceSummary& race, const TextMeasure& measure)
      : race_(race), labels_(measure, {2, kCourseTop - 14, kPageWidth - 2, kWindTop}) {
    out_.width = kPageWidth;
    out_.height = kPageHeight;
  }

  ChartLayout Build() {
    const std::string& title = race_.title;
    const std::size_t bar = title.find(" | ");
    AddText({kCourseLeft, 26}, title.substr(0, bar), 15, true, kBlack);
    if (bar != std::string::npos)
      AddText({kCourseLeft, 46}, title.substr(bar + 3), 11.5, false, kBlack);
    Course();
    for (int b = 0; b < 2; ++b) Track(b);
    IncidentMark();
    for (int b = 0; b < 2; ++b) Points(b);
    PlaceLabels();
    Legend();
    Wind();
    Table();
    return std::move(out_);
  }

 private:
  void Add(Drawing d) { out_.items.emplace_back(std::move(d)); }
  void AddText(Point at, std::string text, double size, bool bold, Rgb colour) {
    out_.items.emplace_back(Text{at, std::move(text), size, bold, colour});
  }
  // A label near (x, y), placed once every mark is known. `eventMark`: the item of the mark of
  // an early start or a re-start, of which a race may have any number.
  void Label(double x, double y, std::string text, double size, bool bold, Rgb colour,
             std::optional<std::size_t> eventMark = std::nullopt) {
    pending_.push_back({x, y, std::move(text), size, bold, colour, eventMark});
  }
  std::size_t LastItem() const { return out_.items.size() - 1; }

  // Where each label in `order` goes on `placer`, if anywhere.
  std::vector<std::optional<Point>> PlaceInOrder(LabelPlacer& placer,
                                                 const std::vector<std::size_t>& order) const {
    std::vector<std::optional<Point>> at(pending_.size());
    for (const std::size_t i : order) {
      const Pending& l = pending_[i];
      at[i] = placer.Place(l.x, l.y, l.text, l.size, l.bold);
    }
    return at;
  }

  // The labels go on top of every mark and track, each placed clear of the marks and of the
  // labels before it, in the order they were asked for. When some find no room, the buoys,
  // the points and the incident are labelled first and the early starts and re-starts take
  // the room that is left. The labels that find none are counted, not drawn on the others,
  // and an early start or re-start left without its label is left out with its mark.
  void PlaceLabels() {
    const LabelPlacer marksOnly = labels_;
    std::vector<std::size_t> order(pending_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<std::optional<Point>> at = PlaceInOrder(labels_, order);
    const auto unplaced = [&] {
      return static_cast<std::size_t>(std::count(at.begin(), at.end(), std::nullopt));
    };
    if (unplaced() != 0) {
      order.clear();
      for (const bool events : {false, true}) {
        for (std::size_t i = 0; i < pending_.size(); ++i) {
          if (pending_[i].eventMark.has_value() == events) order.push_back(i);
        }
      }
      LabelPlacer again = marksOnly;
      at = PlaceInOrder(again, order);
    }
    std::vector<bool> leftOut(out_.items.size());
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      const Pending& l = pending_[i];
      if (!at[i] && l.eventMark) leftOut[*l.eventMark] = true;
    }
    if (unplaced() != 0) {
      std::size_t kept = 0;
      for (std::size_t i = 0; i < out_.items.size(); ++i) {
        if (leftOut[i]) continue;
        if (kept != i) out_.items[kept] = std::move(out_.items[i]);
        ++kept;
      }
      out_.items.resize(kept);
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      const Pending& l = pending_[i];
      if (at[i]) AddText(*at[i], l.text, l.size, l.bold, l.colour);
    }
    if (const std::size_t missing = unplaced(); missing != 0) {
      const std::string note = std::to_string(missing) + " more not shown: no room to label them";
      const double size = 10;
      AddText({kPageWidth - kCourseLeft - labels_.Width(note, size, false), kWindTop + 10}, note,
              size, false, {0.3, 0.3, 0.3});
    }
  }
  // A mark at (x, y) that no label may cover.
  void Keep(double x, double y, double reach) {
    labels_.Reserve(x - reach, y - reach, 2 * reach, 2 * reach);
  }
  // A text written where it belongs, that no label may cover.
  void FixedText(Point at, std::string text, double size, bool bold, Rgb colour) {
    labels_.Reserve(at.x, at.y - size * 0.85, labels_.Width(text, size, bold), size);
    AddText(at, std::move(text), size, bold, colour);
  }

  // A dashed course line with its name at its east end.
  void LabelledLine(double westX, const CourseLine& line, const std::string& name) {
    const Rgb grey{0.2, 0.2, 0.2};
    Drawing d = Stroke(grey, 1.4, {5.0, 4.0});
    d.shapes.push_back(
        Line({PageX(westX), PageY(line.y)}, {PageX(line.markedEastX), PageY(line.y)}));
    Add(std::move(d));
    FixedText({PageX(line.markedEastX + 2), PageY(line.y) + 4}, name, 11, true, grey);
  }

  void Course() {
    // The sea and the boundary: the outer limit, and the margin inside which it is not shown.
    Drawing sea = Fill({0.93, 0.96, 1.0});
    sea.shapes.push_back(CourseRectangle(kCourseLimit));
    // Items paint in order, so the fill has to come first; added later it would hide what is drawn
    // on the course.
    Add(std::move(sea));
    Drawing limit = Stroke(kBlack, 1.2);
    limit.shapes.push_back(CourseRectangle(kCourseLimit));
    Add(std::move(limit));
    Drawing margin = Stroke({0.6, 0.6, 0.6}, 0.8, {1.0, 3.0});
    margin.shapes.push_back(CourseRectangle(kBoundaryMargin));
    Add(std::move(margin));
    FixedText({PageX(kCourseLimit.west + 2), PageY(kCourseLimit.north) - 4}, "course boundary", 9,
              false, {0.3, 0.3, 0.3});

    // The start line from its buoy, the finish line where the race screen marks it.
    LabelledLine(kStartLine.buoyX, kStartLine, "Start");
    LabelledLine(kFinishLine.markedWestX, kFinishLine, "Finish");

    const std::array<CoursePoint, 3> buoys{kBuoy1, kBuoy2, kBuoy3};
    for (const CoursePoint& buoy : buoys) {
      Drawing d = Fill(kBlack);
      d.shapes.push_back(Circle{{PageX(buoy.x), PageY(buoy.y)}, 5});
      Add(std::move(d));
      Keep(PageX(buoy.x), PageY(buoy.y), 6);
    }
    for (std::size_t i = 0; i < buoys.size(); ++i) {
      Label(PageX(buoys[i].x), PageY(buoys[i].y), "Buoy " + std::to_string(i + 1), 11, true,
            kBlack);
    }
  }

  // A tick of yacht b's track: a dot for boat 1, a square for boat 2.
  static Shape TickMark(int b, double x, double y) {
    if (b == 0) return Circle{{x, y}, 2.2};
    return Rectangle{x - 2.2, y - 2.2, 4.4, 4.4};
  }

  void Track(int b) {
    const auto& track = race_.tracks[static_cast<std::size_t>(b)];
    if (track.empty()) return;
    Drawing line = BoatLine(b);
    Polyline path;
    path.points.reserve(track.size() + 1);
    // The first point goes in twice, here and in the loop, so a track of one point still makes a
    // line with two ends.
    path.points.push_back({PageX(track[0].x), PageY(track[0].y)});
    for (const TrackPoint& p : track) path.points.push_back({PageX(p.x), PageY(p.y)});
    line.shapes.push_back(std::move(path));
    Add(std::move(line));
    // A tick every 10 passes, labelled with the race clock.
    for (const TrackPoint& p : track) {
      // The remainder is 0 for negative multiples too, so a clock of -10 gets a tick as well.
      if (p.raceClock % 10 != 0) continue;
      Drawing tick = Fill(BoatColour(b));
      tick.shapes.push_back(TickMark(b, PageX(p.x), PageY(p.y)));
      Add(std::move(tick));
      // This is the raw race clock, not m:ss. Boat 1's number sits above its tick and boat 2's
      // below, which keeps them apart where the tracks run close. Ticks and numbers are not
      // reserved, so a label may be written over them.
      AddText({PageX(p.x) + 3, PageY(p.y) + (b == 0 ? -3 : 9)}, std::to_string(p.raceClock), 6.5,
              false, BoatColour(b));
    }
  }

  void Points(int b) {
    const std::array<const char*, 7> shortName = {"S", "M1", "M2", "M3", "M4", "M5", "F"};
    const Rgb colour = BoatColour(b);
    for (std::size_t m = 0; m < 7; ++m) {
      const auto& at = race_.points[static_cast<std::size_t>(b)][m];
      if (!at) continue;
      const double x = PageX(at->x);
      const double y = PageY(at->y);
      Drawing d = Stroke(colour, 1.5);
      if (b == 0) {
        d.shapes.emplace_back(Circle{{x, y}, 5});
      } else {
        d.shapes.emplace_back(Polyline{{{x, y - 6}, {x + 6, y}, {x, y + 6}, {x - 6, y}}, true});
      }
      Add(std::move(d));
      Keep(x, y, 7);
      Label(x, y, std::string(shortName[m]) + " " + RaceTime(at->raceClock), 9.5, true, colour);
    }
    for (const Event& e : race_.earlyStarts[static_cast<std::size_t>(b)]) {
      const double x = PageX(e.x);
      const double y = PageY(e.y);
      Drawing d = Stroke(colour, 1.5);
      d.shapes.push_back(Line({x - 5, y - 5}, {x + 5, y + 5}));
      d.shapes.push_back(Line({x + 5, y - 5}, {x - 5, y + 5}));
      Add(std::move(d));
      Keep(x, y, 6);
      Label(x, y, "early start " + RaceTime(e.raceClock), 9, false, colour, LastItem());
    }
    for (const Event& e : race_.restarts[static_cast<std::size_t>(b)]) {
      const double x = PageX(e.x);
      const double y = PageY(e.y);
      Drawing d = Stroke(colour, 1.5);
      d.shapes.push_back(Polyline{{{x, y - 6}, {x + 6, y + 5}, {x - 6, y + 5}}, true});
      Add(std::move(d));
      Keep(x, y, 7);
      Label(x, y, "re-start " + RaceTime(e.raceClock), 9, false, colour, LastItem());
    }
  }

  void IncidentMark() {
    const Incident& in = race_.incident;
    if (in.kind == IncidentKind::kNone) return;
    const double x = PageX(in.x);
    const double y = PageY(in.y);
    Drawing rays = Stroke(kBlack, 2);
    for (int k = 0; k < 8; ++k) {
      const double a = k * M_PI / 4;
      rays.shapes.push_back(Line({x + 4 * std::cos(a), y + 4 * std::sin(a)},
                                 {x + 11 * std::cos(a), y + 11 * std::sin(a)}));
    }
    Add(std::move(rays));
    Keep(x, y, 12);
    std::string what;
    switch (in.kind) {
      case IncidentKind::kCollision:
        what = "collision";
        break;
      case IncidentKind::kRunOff:
        // `boat` is 1 or 2 for a run-off or a capsize; a collision has 0 and must not reach this
        // index.
        what = race_.boatNames[static_cast<std::size_t>(in.boat - 1)] + " ran off the course";
        break;
      case IncidentKind::kCapsize:
        what = race_.boatNames[static_cast<std::size_t>(in.boat - 1)] + " capsized";
        break;
      case IncidentKind::kNone:
        break;
    }
    Label(x, y, what + " " + RaceTime(in.raceClock), 11, true, kBlack);
  }

  // An arrow of `length` points across (x, y) along a direction measured like a heading.
  void Arrow(double x, double y, double direction, double length) {
    const double dx = std::cos(direction) * length;
    // Page y grows downwards, hence the minus: direction Pi/2 with length 16 gives dy = -16, an
    // arrow pointing up the page.
    const double dy = -std::sin(direction) * length;
    const double x2 = x + dx / 2;
    const double y2 = y + dy / 2;
    Drawing shaft = Stroke(kBlack, 1.2);
    shaft.shapes.push_back(Line({x - dx / 2, y - dy / 2}, {x2, y2}));
    Add(std::move(shaft));
    const double back = std::atan2(-dy, -dx);
    Drawing head = Stroke(kBlack, 1.2);
    for (const double side : {0.45, -0.45}) {
      head.shapes.push_back(
          Line({x2, y2}, {x2 + 5 * std::cos(back + side), y2 + 5 * std::sin(back + side)}));
    }
    Add(std::move(head));
  }

  void Wind() {
    AddText({kCourseLeft, kWindTop + 10}, "Wind (every 10 passes, the way it blows):", 10, true,
            kBlack);
    if (race_.wind.empty()) return;
    const double left = kCourseLeft + 10;
    const double width = kCourseWidth * kScale - 20;
    // Samples are spread evenly by their number, not by their clock: 29 of them stand 812 / 28 =
    // 29 points apart. A single one has no gap to divide by and stands at the left end.
    const double step =
        race_.wind.size() > 1 ? width / static_cast<double>(race_.wind.size() - 1) : 0;
    for (std::size_t i = 0; i < race_.wind.size(); ++i) {
      const double x = left + step * static_cast<double>(i);
      Arrow(x, kWindTop + 30, race_.wind[i].direction, 16);
      // Up to 30 samples, each arrow has its clock below it; from 31 on they stand about 27 points
      // apart or less, and every other clock is left out.
      if (race_.wind.size() <= 30 || i % 2 == 0) {
        const std::string t = std::to_string(race_.wind[i].raceClock);
        AddText({x - labels_.Width(t, 7, false) / 2, kWindTop + 50}, t, 7, false, kBlack);
      }
    }
  }

  std::string LeadText(int lead) const {
    if (lead == 0) return "level";
    // A positive lead is boat 1's: 4 reads "AUSTRALIA II by 1:00" with the default names, and -3
    // reads "LIBERTY by 0:45".
    return race_.boatNames[lead > 0 ? 0 : 1] + " by " + RaceTime(std::abs(lead));
  }

  void Table() {
    const std::array<double, 5> column{kCourseLeft, kCourseLeft + 90, kCourseLeft + 210,
                                       kCourseLeft + 330, kCourseLeft + 560};
    const double rowHeight = 17;
    double y = kTableTop + 12;
    AddText({column[0], y}, "Point", 10.5, true, kBlack);
    AddText({column[1], y}, race_.boatNames[0], 10.5, true, kBlack);
    AddText({column[2], y}, race_.boatNames[1], 10.5, true, kBlack);
    AddText({column[3], y}, "Lead", 10.5, true, kBlack);
    AddText({column[4], y}, "Gained on the leg before", 10.5, true, kBlack);
    Drawing rule = Stroke(kBlack, 0.8);
    rule.shapes.push_back(Line({column[0], y + 5}, {kPageWidth - kCourseLeft, y + 5}));
    Add(std::move(rule));

    // The leg on which the winner gained most is where the race was won.
    std::optional<std::size_t> decisive;
    // Starting at 0 with a strict comparison, a leg counts only if the winner gained on it, and
    // the first of equal gains is kept. With winner 2 and gains of 3, -5 and -5, the values are
    // -3, 5 and 5, so the first -5 row is chosen.
    int best = 0;
    for (std::size_t i = 0; i < race_.table.size(); ++i) {
      const auto& g = race_.table[i].gain;
      if (!g || race_.winner == 0) continue;
      const int forWinner = race_.winner == 1 ? *g : -*g;
      if (forWinner > best) {
        best = forWinner;
        decisive = i;
      }
    }
    for (std::size_t i = 0; i < race_.table.size(); ++i) {
      const PointRow& row = race_.table[i];
      y += rowHeight;
      const bool bold = decisive && *decisive == i;
      AddText({column[0], y}, row.name, 10.5, bold, kBlack);
      for (int b = 0; b < 2; ++b) {
        const auto& t = row.raceClock[static_cast<std::size_t>(b)];
        AddText({column[1 + static_cast<std::size_t>(b)], y}, t ? RaceTime(*t) : "missed", 10.5,
                bold, BoatColour(b));
      }
      AddText({column[3], y}, row.lead ? LeadText(*row.lead) : "", 10.5, bold, kBlack);
      std::string gain;
      if (row.gain) {
        gain = "even";
        if (*row.gain != 0) {
          gain =
              race_.boatNames[*row.gain > 0 ? 0 : 1] + " gained " + RaceTime(std::abs(*row.gain));
        }
        // A bold row has a gain above 0 for the winner, so this never follows "even".
        if (bold) gain += "  (won here)";
      }
      AddText({column[4], y}, gain, 10.5, bold, kBlack);
    }
  }

  void Legend() {
    const double x = kPageWidth - 200;
    const double y = 20;
    for (int b = 0; b < 2; ++b) {
      // The key uses the same BoatLine and TickMark as the tracks, so a change of style shows in
      // both.
      Drawing line = BoatLine(b);
      line.shapes.push_back(Line({x, y + b * 16}, {x + 40, y + b * 16}));
      Add(std::move(line));
      Drawing tick = Fill(BoatColour(b));
      tick.shapes.push_back(TickMark(b, x + 20, y + b * 16));
      Add(std::move(tick));
      AddText({x + 48, y + b * 16 + 4}, race_.boatNames[static_cast<std::size_t>(b)], 10.5, true,
              BoatColour(b));
    }
  }

  struct Pending {
    double x, y;
    std::string text;
    double size;
    bool bold;
    Rgb colour;
    std::optional<std::size_t> eventMark;
  };

  const RaceSummary& race_;
  LabelPlacer labels_;
  std::vector<Pending> pending_;
  ChartLayout out_;
};

}  // namespace

ChartLayout LayOutChart(const RaceSummary& race, const TextMeasure& measure) {
  return Page(race, measure).Build();
}

}  // namespace kelvane::chart
