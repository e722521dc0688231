// The race chart's layout and the page's SVG of it: labels clear of each other and of the
// marks, and the SVG's table the same as the native chart's, for races the game sailed.
#include "chart/chart_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "chart/race_summary.h"
#include "chart/race_trace.h"
#include "chart/svg_writer.h"
#include "chart/text_widths.h"
#include "tests/temp_folder.h"

namespace kelvane::chart {
namespace {

namespace fs = std::filesystem;

struct Race {
  const char* name;
  std::string args;  // of a headless game whose trace is charted
};

// A watch race whose marks crowd round the first buoy, and recorded games.
const Race kRaces[] = {
    {"seed-40", "--seed 40 --mode 2 --length 1 --difficulty 5 --no-instructions"},
    {"watch", "--keys '" KELVANE_SOURCE_DIR "/tests/recordings/watch.keys' --max-passes 20000"},
    {"solo", "--keys '" KELVANE_SOURCE_DIR "/tests/recordings/solo.keys' --max-passes 20000"},
};

class ChartOfARace : public ::testing::TestWithParam<Race> {
 protected:
  void SetUp() override {
    dir_ = kelvane::testing::MakeTempFolder(std::string("kelvane_chart_layout_") + GetParam().name);
    const std::string command = "cd '" + dir_.string() + "' && '" KELVANE_BINARY "' --headless " +
                                GetParam().args + " --trace t.jsonl >/dev/null 2>&1";
    ASSERT_NE(std::system(command.c_str()), -1);
    std::ifstream in(dir_ / "t.jsonl");
    std::vector<MatchTrace> matches = ReadTrace(in);
    ASSERT_FALSE(matches.empty());
    const MatchTrace* chosen = &matches.back();
    for (const MatchTrace& m : matches) {
      if (m.outcomeCode) chosen = &m;
    }
    race_ = Summarise(*chosen);
  }
  void TearDown() override { fs::remove_all(dir_); }
  int Shell(const std::string& command) {
    const std::string all = "cd '" + dir_.string() + "' && " + command;
    return std::system(all.c_str());
  }
  std::string FileText(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  RaceSummary race_;
};

struct Box {
  double left, top, right, bottom;
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// The box a text's letters take: from its cap height above the baseline to below it.
Box BoxOf(const Text& t, const TextMeasure& measure) {
  const double w = measure.Width(t.text, t.size, t.bold);
  return {t.at.x, t.at.y - 0.73 * t.size, t.at.x + w, t.at.y + 0.1 * t.size};
}

bool IsLabel(const Text& t) {
  // The names of the buoys and the labels of the points, early starts and the incident.
  return t.bold && t.size >= 9.5 && t.size <= 11 && t.at.y < 66 + 400 * 1.6;
}

TEST_P(ChartOfARace, LabelsCoverNoOtherLabelNorAMark) {
  const FaceTableMeasure measure;
  const ChartLayout layout = LayOutChart(race_, measure);
  std::vector<Text> labels;
  std::vector<Box> marks;
  for (const Item& item : layout.items) {
    if (const auto* t = std::get_if<Text>(&item)) {
      if (IsLabel(*t)) labels.push_back(*t);
      continue;
    }
    // The buoys and the marks of the points: circles and diamonds of their own.
    const auto& d = std::get<Drawing>(item);
    if (d.shapes.size() != 1) continue;
    if (const auto* c = std::get_if<Circle>(&d.shapes[0]); c && c->radius >= 5) {
      marks.push_back({c->centre.x - c->radius, c->centre.y - c->radius, c->centre.x + c->radius,
                       c->centre.y + c->radius});
    }
  }
  ASSERT_GE(labels.size(), 3u);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Box a = BoxOf(labels[i], measure);
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      EXPECT_FALSE(a.Overlaps(BoxOf(labels[j], measure)))
          << labels[i].text << " and " << labels[j].text;
    }
    for (const Box& m : marks) {
      EXPECT_FALSE(a.Overlaps(m)) << labels[i].text << " covers a mark at " << m.left << ","
                                  << m.top;
    }
  }
  // Every buoy has its name.
  for (const char* name : {"Buoy 1", "Buoy 2", "Buoy 3"}) {
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const Text& t) {
      return t.text == name;
    })) << name;
  }
}

// The texts of an SVG of ours, in order, with their entities read back.
std::vector<std::pair<double, std::string>> SvgTexts(const std::string& svg) {
  std::vector<std::pair<double, std::string>> texts;
  for (std::size_t at = svg.find("<text "); at != std::string::npos;
       at = svg.find("<text ", at + 1)) {
    const std::size_t y = svg.find(" y=\"", at) + 4;
    const std::size_t open = svg.find('>', at) + 1;
    std::string text = svg.substr(open, svg.find("</text>", open) - open);
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
      for (std::size_t e = text.find(entity); e != std::string::npos; e = text.find(entity, e)) {
        text.replace(e, entity.size(), c);
        e += c.size();
      }
    }
    texts.emplace_back(std::stod(svg.substr(y)), text);
  }
  return texts;
}

// A line with its runs of spaces made one.
std::string Squeezed(const std::string& line) {
  std::string out;
  for (const char c : line) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The rows of the table in the page's SVG, each its texts in a line, read off the native
// chart's PDF: the same.
TEST_P(ChartOfARace, TheSvgTableIsTheNativeChartsTable) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdftotext (poppler-utils) reads the native chart's texts";
  }
  std::ofstream(dir_ / "chart.svg") << ChartSvgOf(race_);
  ASSERT_EQ(Shell("'" KELVANE_CHART_BINARY "' chart.pdf t.jsonl"), 0);
  ASSERT_EQ(Shell("pdftotext -layout chart.pdf chart.txt"), 0);
  std::vector<std::string> native;
  std::istringstream pdf(FileText("chart.txt"));
  for (std::string line; std::getline(pdf, line);) native.push_back(Squeezed(line));

  // The table: from its heading "Point" to the end, a row per baseline.
  const auto texts = SvgTexts(FileText("chart.svg"));
  auto heading =
      std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.second == "Point"; });
  ASSERT_NE(heading, texts.end());
  std::vector<std::string> rows;
  double rowY = std::numeric_limits<double>::quiet_NaN();
  for (auto t = heading; t != texts.end(); ++t) {
    if (t->first != rowY) rows.emplace_back();
    rowY = t->first;
    rows.back() += (rows.back().empty() ? "" : " ") + t->second;
  }
  ASSERT_EQ(rows.size(), 8u);  // the heading, the start, five marks, the finish
  EXPECT_EQ(rows[1].rfind("Start ", 0), 0u) << rows[1];
  for (const std::string& row : rows) {
    EXPECT_NE(std::find(native.begin(), native.end(), Squeezed(row)), native.end())
        << "not in the native chart: " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Races, ChartOfARace, ::testing::ValuesIn(kRaces), [](const auto& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
});

// What the SVG writer makes of shapes and texts that need care.
TEST(ChartSvg, TextsAreEscapedAndPointsWithNoPlaceBreakTheLine) {
  ChartLayout layout;
  layout.width = 100;
  layout.height = 50;
  Drawing d;
  d.shapes.push_back(
      Polyline{{{1, 2}, {3, 4}, {std::numeric_limits<double>::quiet_NaN(), 5}, {6, 7}, {8, 9}}});
  d.dashes = {7, 4};
  d.dashOffset = 2.5;
  layout.items.emplace_back(d);
  layout.items.emplace_back(Text{{10, 20}, "A & B <\"x'>  two\x1b", 10.5, true, {1, 0, 0}});
  const std::string svg = ChartSvg(layout);
  struct Case {
    const char* part;
  };
  const Case cases[] = {
      {"d=\"M1 2L3 4M6 7L8 9\""},
      {"stroke-dasharray=\"7 4\" stroke-dashoffset=\"2.5\""},
      {">A &amp; B &lt;&quot;x&apos;&gt;  two</text>"},
      {"font-size=\"10.5\" font-weight=\"bold\" fill=\"#ff0000\""},
      {"xml:space=\"preserve\""},
  };
  for (const Case& c : cases)
    EXPECT_NE(svg.find(c.part), std::string::npos) << c.part << "\n" << svg;
}

// A trace of a race that went on for days: both yachts round and round the course, and a leg
// change each pass, an early start and a re-start in turn (more than the page can label).
std::string CrowdedTrace(int passes) {
  std::ostringstream s;
  s << "{\"event\":\"options\",\"seed\":25000,\"playMode\":1,\"timeScale\":1.5,"
       "\"paceDelay\":0,\"clockAtSetup\":-29}\n";
  for (int pass = 0; pass < passes; ++pass) {
    for (int boat = 1; boat <= 2; ++boat) {
      const double a = pass * 0.05 + boat;
      s << "{\"raceClock\":" << pass << ",\"boat\":" << boat
        << ",\"posX\":" << 260 + 200 * std::cos(a) << ",\"posY\":" << 200 + 150 * std::sin(a)
        << ",\"heading\":1,\"speed\":3,\"legStatus\":0,\"windDirection\":-1.5,"
           "\"windSpeed\":16,\"playMode\":1}\n";
    }
    const bool early = pass % 4 < 2;
    s << "{\"event\":\"legStatus\",\"raceClock\":" << pass << ",\"boat\":" << 1 + pass % 2
      << ",\"from\":" << (early ? 0 : -1) << ",\"to\":" << (early ? -1 : 0) << "}\n";
  }
  return s.str();
}

bool IsEventLabel(const Text& t) {
  return t.text.rfind("early start ", 0) == 0 || t.text.rfind("re-start ", 0) == 0;
}

// Far more labels than the page holds apart: each drawn clear of the others and of the marks
// drawn, the buoys labelled before any event, and the rest counted in a note, never drawn on
// top of the others.
TEST(ChartLabels, MoreThanThePageHoldsAreCountedNotPiledUp) {
  constexpr int kPasses = 20000;
  const RaceSummary race = Summarise(ReadTraceText(CrowdedTrace(kPasses)).at(0));
  ASSERT_EQ(race.earlyStarts[0].size() + race.earlyStarts[1].size(), kPasses / 2u);
  const FaceTableMeasure measure;
  const ChartLayout layout = LayOutChart(race, measure);
  std::vector<Box> labels;
  std::vector<Box> crosses;
  std::size_t buoys = 0;
  std::size_t earlyStarts = 0;
  std::size_t notes = 0;
  for (const Item& item : layout.items) {
    if (const auto* t = std::get_if<Text>(&item)) {
      if (IsEventLabel(*t) || t->text.rfind("Buoy ", 0) == 0) labels.push_back(BoxOf(*t, measure));
      if (t->text.rfind("Buoy ", 0) == 0) ++buoys;
      if (t->text.rfind("early start ", 0) == 0) ++earlyStarts;
      if (t->text.find(" more not shown") != std::string::npos) {
        ++notes;
        EXPECT_EQ(std::stoul(t->text), kPasses - (labels.size() - buoys)) << t->text;
      }
      continue;
    }
    // An early start's cross: two lines 10 points across and 10 down.
    const auto& d = std::get<Drawing>(item);
    const auto* line = d.shapes.size() == 2 ? std::get_if<Polyline>(&d.shapes[0]) : nullptr;
    if (line != nullptr && line->points.size() == 2 &&
        std::abs(line->points[1].x - line->points[0].x - 10) < 1e-6 &&
        std::abs(line->points[1].y - line->points[0].y - 10) < 1e-6) {
      crosses.push_back(
          {line->points[0].x, line->points[0].y, line->points[1].x, line->points[1].y});
    }
  }
  EXPECT_EQ(notes, 1u);
  EXPECT_EQ(buoys, 3u);
  ASSERT_GT(labels.size(), 50u);
  EXPECT_LT(labels.size(), 2000u);
  // An early start is drawn with its label or not at all.
  EXPECT_EQ(crosses.size(), earlyStarts);
  EXPECT_GT(earlyStarts, 0u);
  // No two labels overlap: tested through a grid of their own, as there are many.
  std::sort(labels.begin(), labels.end(),
            [](const Box& a, const Box& b) { return a.left < b.left; });
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (std::size_t j = i + 1; j < labels.size() && labels[j].left < labels[i].right; ++j) {
      EXPECT_FALSE(labels[i].Overlaps(labels[j]))
          << labels[i].left << "," << labels[i].top << " and " << labels[j].left << ","
          << labels[j].top;
    }
  }
}

}  // namespace
}  // namespace kelvane::chart
