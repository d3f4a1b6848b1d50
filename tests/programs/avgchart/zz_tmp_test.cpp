/*
 * Prints the chart of a demo control file for a person to look at: the header is read first, then
 * the cell means from the same source, and the series and drawing follow from those.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <iostream>
#include "ChartInput.h"
#include "ConsoleChart.h"
#include "formats/ControlHeader.h"
TEST(Tmp, Show) {
  const std::string path = MIBO_REFERENCE_DIR "/../../demo/CHART.CTL";
  int fd = ::open(path.c_str(), O_RDONLY);
  mibo::formats::FdLineSource source(fd, "CHART.CTL");
  mibo::formats::readControlHeader(source);
  auto cells = mibo::avgchart::loadCellMeans(source, path);
  auto s = mibo::avgchart::chartSeries(cells, 1, 0);
  auto c = mibo::avgchart::consoleChart(s, 9);
  for (auto& r : c.rows) std::cout << r << "|\n";
  for (auto& l : s.means) { for (double m : l) std::cout << m << " "; std::cout << "\n"; }
}
