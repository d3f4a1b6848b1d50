// AVGCHART on columns of numbers that cannot be and numbers at the ends of the range of
// doubles: refused with the line and column, or charted on the console and in the picture
// with every mark and label a number.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CellMeans.h"
#include "ChartInput.h"
#include "ChartSeries.h"
#include "ConsoleChart.h"
#include "SvgChart.h"
#include "formats/ByteSink.h"
#include "formats/ControlHeader.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"
#include "programs/ExtremeValues.h"
#include "support/TemporaryFolder.h"

namespace mibo::avgchart {
namespace {

constexpr long linesBeforeRows = 6;

std::string controlFileOf(const test::ExtremeColumn& column) {
  std::string text = "A.OUT\nEND\nANALYSIS ANOVA\nDESIGN GW\nLEVELS 2 3\nDATA\n";
  for (const std::string& value : column.values) text += value + "\n";
  return text;
}

TEST(AvgchartExtremeValues, AreRefusedWhereTheyStandOrChartedWithNumbersOnly) {
  for (const test::ExtremeColumn& column : test::extremeColumns()) {
    SCOPED_TRACE(column.name);
    test::TemporaryFolder folder("mibo-avgchart");
    folder.write("A.CTL", controlFileOf(column));
    const std::string path = (folder.path / "A.CTL").string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    formats::FdLineSource source(fd, "A.CTL");
    try {
      formats::readControlHeader(source);
      const CellMeans cells = loadCellMeans(source, path);
      EXPECT_EQ(column.refusedRow, -1) << "charted";
      const std::size_t across = defaultAcross(cells);
      const ChartSeries series = chartSeries(cells, across, defaultLines(cells, across));
      const ConsoleChart chart = consoleChart(series, 9);
      std::string picture;
      for (const std::string& row : chart.rows) picture += row + "\r\n";
      EXPECT_TRUE(test::printsOnlyNumbers(picture)) << picture;
      formats::StringSink svg;
      writeSvgChart(svg, series);
      EXPECT_TRUE(test::printsOnlyNumbers(svg.text())) << svg.text();
    } catch (const formats::FormatError& error) {
      if (column.refusedRow == -1) {
        // Means the chart cannot scale, told in words for the whole file.
        EXPECT_EQ(error.problem().line, 0) << error.what();
        EXPECT_TRUE(test::printsOnlyNumbers(error.what())) << error.what();
        ::close(fd);
        continue;
      }
      EXPECT_EQ(error.problem().line, linesBeforeRows + column.refusedRow + 1) << error.what();
      EXPECT_EQ(error.problem().column, 1) << error.what();
      EXPECT_NE(error.problem().message.find(column.refusal), std::string::npos) << error.what();
    } catch (const std::exception& error) {
      ADD_FAILURE() << "not a problem of the file: " << error.what();
    }
    ::close(fd);
  }
}

}  // namespace
}  // namespace mibo::avgchart
