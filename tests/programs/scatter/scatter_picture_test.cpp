// The scattergram's pictures: the console's cells count the points that fall in them and the
// line runs through its own cells; the SVG picture is a well-formed document with one mark
// per point, written as the points are given.

#include <expat.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScatterGrid.h"
#include "ScatterLayout.h"
#include "ScatterSvg.h"
#include "formats/ByteSink.h"

namespace mibo::test {
namespace {

// Makes a summary that holds just the four ranges, leaving its other members at their defaults.
// That is enough for the tests here: emptyGrid takes its axes from it, and points and a line are
// then added by hand, either to the grid, which pictureText turns into rows of text, or to the SVG
// writer, whose output expat reads back.
scatter::ScatterSummary summaryOf(double xMin, double xMax, double yMin, double yMax) {
  scatter::ScatterSummary s;
  s.xMin = xMin;
  s.xMax = xMax;
  s.yMin = yMin;
  s.yMax = yMax;
  return s;
}

TEST(ScatterGrid, CellsCountTheirPointsOneToNineThenADenserMark) {
  scatter::ScatterGrid grid = scatter::emptyGrid(summaryOf(0, 64, 0, 18));
  for (int i = 0; i < 4; ++i) scatter::addPoint(grid, 10.5, 9.5);
  // Twelve is past nine, the highest count one digit can show, so this cell must print '#'.
  for (int i = 0; i < 12; ++i) scatter::addPoint(grid, 64, 18);  // the highest: last cells
  scatter::addPoint(grid, 0, 0);
  const std::vector<bool> noLine(grid.counts.size(), false);
  const std::vector<std::string> rows = scatter::pictureText(grid, noLine);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(scatter::pictureRows));
  // Reads one cell as printed. plotLeft counts screen columns from 1, hence the - 1. A row may end
  // before its last cell, and a place past its end counts as blank.
  const auto at = [&](int row, int column) {
    const std::string& text = rows[static_cast<std::size_t>(row)];
    const std::size_t c = static_cast<std::size_t>(scatter::plotLeft - 1 + column);
    return c < text.size() ? text[c] : ' ';
  };
  // Rows run from the top down while y grows upwards, so y = 9.5, in the tenth cell from the
  // bottom, is row plotRows - 1 - 9. x = 10.5 falls in column 10, counted from 0.
  EXPECT_EQ(at(scatter::plotRows - 1 - 9, 10), '4');
  EXPECT_EQ(at(0, scatter::plotColumns - 1), '#');
  EXPECT_EQ(at(scatter::plotRows - 1, 0), '1');
  for (const std::string& row : rows) EXPECT_LE(row.size(), 80u);
  // The X axis under the cells, with the tick labels 0 and 60 under their ticks.
  EXPECT_EQ(rows[scatter::plotRows][scatter::plotLeft - 2], '+');
  EXPECT_EQ(rows[scatter::plotRows + 1].substr(scatter::plotLeft - 1, 1), "0");
  EXPECT_NE(rows[scatter::plotRows + 1].find("60"), std::string::npos);
  // The Y axis labels: 0 at the bottom row.
  EXPECT_EQ(rows[scatter::plotRows - 1].substr(0, scatter::labelColumns + 1), "       0 +");
}

TEST(ScatterGrid, TheLineTakesACellInEveryColumnItCrossesAndShowsWherePointsAreNot) {
  scatter::ScatterGrid grid = scatter::emptyGrid(summaryOf(0, 64, 0, 18));
  scatter::ScatterLine line;
  line.intercept = {0};
  line.slope = {18.0 / 64};  // corner to corner
  const std::vector<bool> cells = scatter::lineCells(grid, line);
  for (int column = 0; column < scatter::plotColumns; ++column) {
    bool any = false;
    for (int row = 0; row < scatter::plotRows; ++row) {
      // The cells lie row after row from the top, so the index is row * plotColumns + column. A
      // line may take several cells of one column; one is enough here.
      any = any || cells[static_cast<std::size_t>(row * scatter::plotColumns + column)];
    }
    EXPECT_TRUE(any) << column;
  }
  EXPECT_TRUE(cells[static_cast<std::size_t>((scatter::plotRows - 1) * scatter::plotColumns)]);
  EXPECT_TRUE(cells[scatter::plotColumns - 1]);
  // A count hides the line in a shared cell: (0, 0) prints 1, while the opposite corner, which has
  // no point, prints the line's dot.
  scatter::addPoint(grid, 0, 0);
  const std::vector<std::string> rows = scatter::pictureText(grid, cells);
  EXPECT_EQ(rows[scatter::plotRows - 1][scatter::plotLeft - 1], '1');
  EXPECT_EQ(rows[0][scatter::plotLeft - 1 + scatter::plotColumns - 1], '.');
}

TEST(ScatterLayout, BoundsAndThePicturesName) {
  // The outer optional tells whether the reply was understood, the inner one whether it sets a
  // bound. This value is understood but sets none, unlike the empty outer optional that "ten"
  // gives.
  const std::optional<std::optional<double>> noBound{std::optional<double>{}};
  EXPECT_EQ(scatter::boundReply("none"), noBound);
  EXPECT_EQ(scatter::boundReply(""), noBound);
  EXPECT_EQ(scatter::boundReply(" -9.5 "), std::optional<std::optional<double>>(-9.5));
  EXPECT_EQ(scatter::boundReply("1e3"), std::optional<std::optional<double>>(1000.0));
  EXPECT_FALSE(scatter::boundReply("ten").has_value());
  // A bound must be finite, so this is refused although the C library's number readers accept the
  // word.
  EXPECT_FALSE(scatter::boundReply("inf").has_value());
  EXPECT_EQ(scatter::columnProblem(4, 3), "Column 4 is beyond the 3 values in each row.");
  EXPECT_EQ(scatter::columnProblem(0, 3), "A column is numbered from 1.");
  EXPECT_EQ(scatter::columnProblem(3, 3), "");
  EXPECT_EQ(scatter::rangeProblem({5, 2}), "The lowest valid value is above the highest.");
  // Equal ends are a valid range, holding one value.
  EXPECT_EQ(scatter::rangeProblem({2, 2}), "");
  EXPECT_EQ(scatter::valuesProblem(0), "Each row must hold at least one value.");
  EXPECT_EQ(scatter::pictureNameFor("STUDY.DAT"), "STUDY.SVG");
  // The dot belongs to a folder, not to the file's name, so the ending is added and nothing is cut
  // off.
  EXPECT_EQ(scatter::pictureNameFor("data/run.1/points"), "data/run.1/points.SVG");
  EXPECT_EQ(scatter::pictureNameFor("A.B.TXT"), "A.B.SVG");
}

// The elements of an SVG document by name, counted by expat.
struct ParsedSvg {
  bool wellFormed = false;
  int circles = 0;
  int lines = 0;
  std::string root;
};

ParsedSvg parseSvg(const std::string& text) {
  ParsedSvg parsed;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  // The handler is a plain C callback and can capture nothing, so it reaches the result through
  // this pointer while XML_Parse runs.
  XML_SetUserData(parser, &parsed);
  XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char**) {
    auto& p = *static_cast<ParsedSvg*>(data);
    const std::string element = name;
    if (p.root.empty()) p.root = element;
    if (element == "circle") ++p.circles;
    if (element == "line") ++p.lines;
  });
  // The final argument 1 says that this is the whole document, so an element left open makes the
  // parse fail too.
  parsed.wellFormed =
      XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return parsed;
}

TEST(ScatterSvg, AWellFormedPictureWithOneMarkPerPointAndTheLine) {
  scatter::ScatterGrid grid = scatter::emptyGrid(summaryOf(1, 9, -3, 40));
  formats::StringSink sink;
  formats::SvgWriter svg(sink, scatter::svgWidth, scatter::svgHeight);
  const formats::PlotArea area = scatter::svgArea(grid);
  // The markup characters in the Y title must be escaped by the writer, or the parse below fails.
  scatter::startSvg(svg, area, "X: column 1", "Y: column <2> & \"3\"");
  const std::size_t before = sink.text().size();
  // x runs through 1 to 9 over and over and y from -3 to 33, so the points stay within the
  // summary's ranges.
  for (int i = 0; i < 37; ++i) scatter::drawSvgPoint(svg, area, 1 + (i % 9), -3 + i);
  EXPECT_GT(sink.text().size(), before);  // the points went out as they came
  scatter::ScatterLine line;
  line.intercept = {-10};
  // At x = 1 this line is at y = -5, below the lowest y of -3, so it also leaves the data's range.
  line.slope = {5};
  scatter::finishSvg(svg, area, line, "n = 37", "Y = -10 + 5 X");
  const ParsedSvg parsed = parseSvg(sink.text());
  EXPECT_TRUE(parsed.wellFormed) << sink.text();
  EXPECT_EQ(parsed.root, "svg");
  EXPECT_EQ(parsed.circles, 37);
  EXPECT_NE(sink.text().find("Y = -10 + 5 X"), std::string::npos);
}

}  // namespace
}  // namespace mibo::test
