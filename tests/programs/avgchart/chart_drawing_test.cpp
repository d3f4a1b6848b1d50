// The chart on the console and in the SVG picture, drawn from means given here.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChartSeries.h"
#include "ChartStyle.h"
#include "ConsoleChart.h"
#include "SvgChart.h"
#include "XmlCheck.h"
#include "formats/ByteSink.h"

namespace mibo::avgchart {
namespace {

constexpr int blue = 9;  // the shell's background

ChartSeries series(char acrossLetter, std::optional<char> linesLetter,
                   std::vector<std::vector<double>> means) {
  ChartSeries s;
  s.across = {acrossLetter, static_cast<int>(means.front().size())};
  if (linesLetter) s.lines = Factor{*linesLetter, static_cast<int>(means.size())};
  s.means = std::move(means);
  return s;
}

// The places (row and column from 1) where `mark` stands in `colour`.
std::vector<std::pair<int, int>> marksOf(const ConsoleChart& chart, char mark, int colour) {
  std::vector<std::pair<int, int>> found;
  for (int row = 0; row < chartRows; ++row) {
    for (int column = 0; column < chartColumns; ++column) {
      if (chart.rows[row][column] == mark && chart.colours[row][column] == colour) {
        found.push_back({row + 1, column + 1});
      }
    }
  }
  return found;
}

std::string trimmed(const std::string& row) {
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

std::string picture(const ConsoleChart& chart) {
  std::string text;
  for (const std::string& row : chart.rows) text += row + "\n";
  return text;
}

TEST(ConsoleChart, EachLineHasItsMarkAndColourAtItsMeansWithTheAxesAndALegend) {
  // Two lines over three levels: G1 rises, G2 falls.
  const ConsoleChart chart = consoleChart(series('W', 'G', {{10, 20, 30}, {30, 20, 10}}), blue);
  const LineStyle first = lineStyle(0, blue);
  const LineStyle second = lineStyle(1, blue);
  ASSERT_NE(first.mark, second.mark);
  ASSERT_NE(first.consoleColour, second.consoleColour);
  for (const LineStyle& style : {first, second}) EXPECT_NE(style.consoleColour, blue);

  const auto rising = marksOf(chart, first.mark, first.consoleColour);
  const auto falling = marksOf(chart, second.mark, second.consoleColour);
  // Marks in reading order, the legend's last.
  ASSERT_EQ(rising.size(), 3u);
  ASSERT_EQ(falling.size(), 4u);
  EXPECT_EQ(rising.back().first, chartRows);
  EXPECT_EQ(falling.back().first, chartRows);
  // The first line's means from the bottom left to the top right, the second's the other
  // way; both meet in the middle column, where the second's mark is drawn last.
  std::set<std::pair<int, int>> risingPoints(rising.begin(), rising.end() - 1);
  std::set<std::pair<int, int>> fallingPoints(falling.begin(), falling.end() - 1);
  EXPECT_EQ(risingPoints.size(), 2u);  // the middle one is hidden by the falling line's
  EXPECT_EQ(fallingPoints.size(), 3u);
  const auto [topRow, leftColumn] = *fallingPoints.begin();
  const auto [bottomRow, rightColumn] = *fallingPoints.rbegin();
  EXPECT_LT(topRow, bottomRow);
  EXPECT_LT(leftColumn, rightColumn);
  EXPECT_TRUE(risingPoints.count({bottomRow, leftColumn}));
  EXPECT_TRUE(risingPoints.count({topRow, rightColumn}));
  // Dots in the lines' colours between the marks.
  EXPECT_FALSE(marksOf(chart, '.', first.consoleColour).empty());
  EXPECT_FALSE(marksOf(chart, '.', second.consoleColour).empty());

  EXPECT_EQ(trimmed(chart.rows[0]),
            "        Means of the dependent variable by W, a line for each level of G");
  // The value axis: "|" with round tick values on it, 10 and 30 among them.
  int ticks = 0;
  for (const std::string& row : chart.rows) {
    if (row.substr(0, 10) == "      10 +" || row.substr(0, 10) == "      30 +") ++ticks;
  }
  EXPECT_EQ(ticks, 2) << picture(chart);
  // The levels across, numbered under their marks.
  const std::string& levels = chart.rows[19];
  EXPECT_EQ(levels.substr(0, 7), "W level");
  EXPECT_EQ(levels[leftColumn - 1], '1');
  EXPECT_EQ(levels[rightColumn - 1], '3');
  EXPECT_EQ(chart.rows[18][leftColumn - 1], '+');
  std::ostringstream legend;
  legend << "G:  " << first.mark << " 1  " << second.mark << " 2";
  EXPECT_EQ(trimmed(chart.rows[chartRows - 1]), legend.str());
}

TEST(ConsoleChart, OneFactorOrEqualMeansOrManyLinesStillMakeAChart) {
  const ChartSeries cases[] = {
      series('G', std::nullopt, {{5, 5, 5, 5}}),
      series('A', std::nullopt, {{-1e300, 1e300}}),
      series('W', 'G', std::vector<std::vector<double>>(40, std::vector<double>(70, 1.5))),
  };
  for (const ChartSeries& s : cases) {
    const ConsoleChart chart = consoleChart(s, blue);
    for (const std::string& row : chart.rows) EXPECT_EQ(row.size(), 80u);
    // The last line drawn shows all its marks (the others may lie under it).
    const LineStyle style = lineStyle(s.means.size() - 1, blue);
    EXPECT_GE(marksOf(chart, style.mark, style.consoleColour).size(),
              static_cast<std::size_t>(std::min(s.across.levels, 66)));
  }
  ChartSeries named = cases[0];
  named.dependent = "speed";
  EXPECT_EQ(trimmed(consoleChart(named, blue).rows[0]),
            std::string(30, ' ') + "Means of speed by G");
  const ConsoleChart single = consoleChart(cases[0], blue);
  EXPECT_EQ(trimmed(single.rows[chartRows - 1]).substr(1), " the mean at each level of G");
  const ConsoleChart many = consoleChart(cases[2], blue);
  EXPECT_EQ(trimmed(many.rows[chartRows - 1]).substr(trimmed(many.rows[chartRows - 1]).size() - 3),
            "...");
}

TEST(SvgChart, AWellFormedPictureWithAPolylinePerLineAndACirclePerMean) {
  struct Case {
    ChartSeries series;
    std::size_t legendStrokes;
  };
  const Case cases[] = {
      {series('W', 'G', {{10, 12, 15, 14, 18}, {9, 9.5, 11, 13, 12}, {20, 18, 17, 15, 16}}), 3},
      {series('G', std::nullopt, {{3, 1, 2}}), 0},
  };
  for (const Case& c : cases) {
    formats::StringSink sink;
    writeSvgChart(sink, c.series);
    std::vector<test::Element> elements;
    ASSERT_NO_THROW(elements = test::XmlCheck(sink.text()).elements()) << sink.text();
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements.front().name, "svg");
    const std::vector<test::Element> polylines = test::named(elements, "polyline");
    ASSERT_EQ(polylines.size(), c.series.means.size());
    std::size_t means = 0;
    for (std::size_t line = 0; line < polylines.size(); ++line) {
      std::istringstream points(polylines[line].attributes.at("points"));
      std::size_t count = 0;
      for (std::string point; points >> point;) ++count;
      EXPECT_EQ(count, c.series.means[line].size());
      means += c.series.means[line].size();
    }
    EXPECT_EQ(test::named(elements, "circle").size(), means);
    // The axes, their ticks (one per level, and the values'), and the legend's strokes.
    const std::size_t levels = c.series.means.front().size();
    const std::size_t lines = test::named(elements, "line").size();
    EXPECT_GT(lines, 2 + levels + c.legendStrokes);
    std::vector<std::string> texts;
    for (const test::Element& text : test::named(elements, "text")) texts.push_back(text.text);
    if (c.legendStrokes > 0) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), "G 3"), texts.end());
    }
    EXPECT_NE(
        std::find(texts.begin(), texts.end(), std::string(1, c.series.across.letter) + " level"),
        texts.end());
  }
}

}  // namespace
}  // namespace mibo::avgchart
