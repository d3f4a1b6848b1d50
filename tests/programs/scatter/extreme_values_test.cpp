// SCATTER on columns of numbers that cannot be and numbers at the ends of the range of
// doubles, as X and as Y: refused with the line and column, told in words, or drawn on the
// console and in the picture with every figure a number.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScatterCaption.h"
#include "ScatterData.h"
#include "ScatterGrid.h"
#include "ScatterSvg.h"
#include "formats/ByteSink.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"
#include "formats/SvgWriter.h"
#include "programs/ExtremeValues.h"

namespace mibo::scatter {
namespace {

const char* const others[] = {"2.5", "1", "4", "3.5", "7", "5"};

std::string dataOf(const test::ExtremeColumn& column, bool asX) {
  std::string text;
  for (std::size_t row = 0; row < column.values.size(); ++row) {
    text += asX ? column.values[row] + " " + others[row] : others[row] + (" " + column.values[row]);
    text += "\r\n";
  }
  return text;
}

// The whole run as the program makes it: the summary, the line, the grid and the picture.
std::string drawn(const std::string& data, const ScatterLayout& layout) {
  formats::StringLineSource first(data, "XY.DAT");
  const ScatterSummary summary = summarize(first, layout);
  const std::string problem = nothingToDrawProblem(summary);
  if (!problem.empty()) return problem;
  const ScatterLine line = fitLine(summary.moments);
  const std::string statistics = statisticsText(summary.counts.pairs, line);
  const std::string equation = equationText(line);
  ScatterGrid grid = emptyGrid(summary);
  formats::StringSink sink;
  formats::SvgWriter svg(sink, svgWidth, svgHeight);
  const formats::PlotArea area = svgArea(grid);
  startSvg(svg, area, "X: column 1", "Y: column 2");
  formats::StringLineSource second(data, "XY.DAT");
  readPairs(second, layout, [&](double x, double y) {
    addPoint(grid, x, y);
    drawSvgPoint(svg, area, x, y);
  });
  finishSvg(svg, area, line, statistics, equation);
  std::string text = statistics + "\r\n" + equation + "\r\n";
  for (const std::string& row : pictureText(grid, lineCells(grid, line))) text += row + "\r\n";
  return text + sink.text();
}

TEST(ScatterExtremeValues, AreRefusedWhereTheyStandOrDrawnWithNumbersOnly) {
  for (const test::ExtremeColumn& column : test::extremeColumns()) {
    for (const bool asX : {true, false}) {
      SCOPED_TRACE(std::string(column.name) + (asX ? ", X" : ", Y"));
      ScatterLayout layout;
      layout.values = 2;
      layout.xColumn = 1;
      layout.yColumn = 2;
      const std::string data = dataOf(column, asX);
      try {
        const std::string text = drawn(data, layout);
        EXPECT_EQ(column.refusedRow, -1) << "drawn";
        EXPECT_TRUE(test::printsOnlyNumbers(text)) << text;
      } catch (const formats::FormatError& error) {
        ASSERT_NE(column.refusedRow, -1) << error.what();
        EXPECT_EQ(error.problem().line, column.refusedRow + 1);
        const int position =
            asX ? 1 : static_cast<int>(std::string(others[column.refusedRow]).size()) + 2;
        EXPECT_EQ(error.problem().column, position);
        EXPECT_NE(error.problem().message.find(column.refusal), std::string::npos) << error.what();
      } catch (const std::exception& error) {
        ADD_FAILURE() << "not a problem of the file: " << error.what();
      }
    }
  }
}

}  // namespace
}  // namespace mibo::scatter
