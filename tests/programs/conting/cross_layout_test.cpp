// The crosstabulation's answers checked before any row is read, and a table wider than the
// report cut into panels of columns that each repeat the row labels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrossCounts.h"
#include "CrossLayout.h"
#include "CrossReport.h"
#include "formats/ReportWriter.h"

namespace mibo::test {
namespace {

TEST(CrossLayout, EachBadAnswerIsToldInPlainWords) {
  struct Case {
    std::string problem;
    const char* told;
  };
  conting::CrossLayout huge;
  huge.values = 3;
  huge.row = {1, -32768, 32767};
  huge.column = {2, 1, 20};
  const Case cases[] = {
      {conting::valuesProblem(0), "Each row must hold at least one value."},
      {conting::valuesProblem(1), ""},
      {conting::columnProblem(4, 3), "Column 4 is beyond the 3 values in each row."},
      {conting::columnProblem(2, 1), "Column 2 is beyond the 1 value in each row."},
      {conting::columnProblem(0, 3), "A column is numbered from 1."},
      {conting::columnProblem(3, 3), ""},
      {conting::rangeProblem(5, 2), "The lowest category, 5, is above the highest, 2."},
      {conting::rangeProblem(-3, -3), ""},
      {conting::sizeProblem(huge),
       "These ranges make 1310720 cells; the tables may hold at most 1000000."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.problem, c.told);
}

TEST(CrossReport, AWideTableIsCutIntoPanelsEachWithTheRowLabels) {
  conting::CrossLayout layout;
  layout.values = 2;
  layout.row = {1, 1, 2};
  layout.column = {2, 1, 12};
  std::string rows;
  for (int column = 1; column <= 12; ++column) {
    rows += "1 " + std::to_string(column) + "\n2 " + std::to_string(column) + "\n";
  }
  rows += "2 12\n";
  formats::StringLineSource source(rows);
  const conting::CrossCounts counts = conting::countRows(source, layout);
  formats::StringSink sink;
  formats::ReportWriter writer(sink);
  conting::writeCrossReport(writer, counts);
  const std::string& text = sink.text();
  // Twelve columns and the total, five to a panel: three panels, the last one ending in the
  // total, each with both rows' labels.
  std::vector<std::string> headings;
  for (std::size_t at = 0; (at = text.find("\r\n     Row ", at)) != std::string::npos; ++at) {
    headings.push_back(text.substr(at + 2, text.find("\r\n", at + 2) - at - 2));
  }
  ASSERT_EQ(headings.size(), 3u) << text;
  EXPECT_NE(headings[0].find("1          2          3          4          5"), std::string::npos);
  EXPECT_EQ(headings[2].substr(headings[2].size() - 5), "Total");
  std::size_t labels = 0;
  for (std::size_t at = 0; (at = text.find("\r\n       2 Count", at)) != std::string::npos; ++at) {
    ++labels;
  }
  EXPECT_EQ(labels, 3u);
  EXPECT_NE(text.find("       2 Count             1          2         13\r\n"), std::string::npos)
      << text;
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    EXPECT_LE(end - at, 80u);
  }
}

}  // namespace
}  // namespace mibo::test
