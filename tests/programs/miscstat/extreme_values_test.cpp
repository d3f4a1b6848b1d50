// MISCSTAT on columns of numbers that cannot be and numbers at the ends of the range of
// doubles, for every analysis: refused with the line and column, or reported without a
// figure that is no number.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportText.h"
#include "formats/Problem.h"
#include "programs/ExtremeValues.h"
#include "support/TemporaryFolder.h"

namespace mibo::test {
namespace {

using miscstat::Analysis;
using miscstat::Request;

// The extreme column first, then the row's number, then the number again: every analysis has
// a column beside it.
std::string dataOf(const ExtremeColumn& column) {
  std::string text;
  for (std::size_t row = 0; row < column.values.size(); ++row) {
    text += column.values[row] + " " + std::to_string(row % 2 + 1) + " " + std::to_string(row + 1) +
            "\r\n";
  }
  return text;
}

Request requestOf(Analysis analysis) {
  Request request;
  request.analysis = analysis;
  request.dataName = "EXTREME.DAT";
  request.layout.values = 3;
  request.columns = {1, 3};
  if (analysis == Analysis::groupTest) {
    request.groupColumn = 2;
    request.groups[0] = {"1", 1};
    request.groups[1] = {"2", 2};
  }
  return request;
}

TEST(MiscstatExtremeValues, AreRefusedWhereTheyStandOrComputedWithoutNonNumbers) {
  for (const ExtremeColumn& column : extremeColumns()) {
    for (const Analysis analysis :
         {Analysis::descriptives, Analysis::correlations, Analysis::groupTest, Analysis::pairedTest,
          Analysis::frequencies}) {
      SCOPED_TRACE(std::string(column.name) + ", analysis " +
                   std::to_string(static_cast<int>(analysis)));
      TemporaryFolder folder("mibo-miscstat");
      folder.write("EXTREME.DAT", dataOf(column));
      const std::string path = (folder.path / "EXTREME.DAT").string();
      try {
        const WrittenReport report = reportOn(path, requestOf(analysis));
        EXPECT_EQ(column.refusedRow, -1) << "computed";
        EXPECT_TRUE(printsOnlyNumbers(report.text)) << report.text;
        for (const std::string& line : report.lines) EXPECT_LE(line.size(), 80u) << line;
      } catch (const formats::FormatError& error) {
        ASSERT_NE(column.refusedRow, -1) << error.what();
        EXPECT_EQ(error.problem().file, "EXTREME.DAT");
        EXPECT_EQ(error.problem().line, column.refusedRow + 1);
        EXPECT_EQ(error.problem().column, 1);
        EXPECT_NE(error.problem().message.find(column.refusal), std::string::npos)
            << error.problem().message;
      }
    }
  }
}

TEST(MiscstatExtremeValues, AWideRowOrALineOverTheLimitIsRefusedWithItsPlace) {
  struct Case {
    const char* name;
    std::string data;
    long line;
    int column;
    std::string message;
  };
  // 10^6 values take at least 2 MB, over the line limit; 300000 values fit within it.
  auto wideRow = [](int values) {
    std::string text = "1 2 3\r\n";
    for (int value = 0; value < values; ++value) text += "7 ";
    return text + "\r\n";
  };
  // A line one character over the limit of 1 MiB, then a good row: the long line is refused
  // without being held, and nothing after it is taken for a row.
  const std::string longLine = "1 2 3\r\n" + std::string(1024 * 1024 + 1, '5') + "\r\n4 5 6\r\n";
  const Case cases[] = {
      {"10^6 values on one line", wideRow(1'000'000), 2, 0,
       "the line is longer than 1048576 characters"},
      {"300000 values on one line", wideRow(300'000), 2, 7,
       "the row has more than the 3 values expected (value 4)"},
      {"a line over the limit", longLine, 2, 0, "the line is longer than 1048576 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder("mibo-miscstat");
    folder.write("EXTREME.DAT", c.data);
    try {
      reportOn((folder.path / "EXTREME.DAT").string(), requestOf(Analysis::descriptives));
      ADD_FAILURE() << "reported";
    } catch (const formats::FormatError& error) {
      EXPECT_EQ(error.problem().file, "EXTREME.DAT");
      EXPECT_EQ(error.problem().line, c.line);
      EXPECT_EQ(error.problem().column, c.column);
      EXPECT_EQ(error.problem().message, c.message);
    }
  }
}

}  // namespace
}  // namespace mibo::test
